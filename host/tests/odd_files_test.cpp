// One odd file among good ones never fails a listing: through the opening, a reload in both
// forms and `changed`, every good file arrives whole, each odd one is its skip record in its
// place, and nothing on disk is touched. The commands run as a user that permission bits stop
// (unprivileged.hpp), so that the file without read permission is unreadable under root too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>

#include "commands.hpp"
#include "difference.hpp"
#include "quiet_host.hpp"
#include "scripted_chooser.hpp"
#include "temp_folder.hpp"
#include "unprivileged.hpp"

namespace {

namespace fs = std::filesystem;
using host::json;

constexpr const char* day = "Дни/2027-01-03.md";
constexpr const char* note = "Заметки/good.md";

struct Odd {
  const char* why;
  std::string rel;     // as it is on disk, byte for byte
  std::string listed;  // as the page is told it
  const char* reason;
  std::function<void(const fs::path&)> make;
};

// A file holding text.
std::function<void(const fs::path&)> holding(std::string text) {
  return [text](const fs::path& path) { std::ofstream(path, std::ios::binary) << text; };
}

const std::vector<Odd>& odd_files() {
  static const std::vector<Odd> odd = {
      {"a colon", "Заметки/Встреча: итоги.md", "Заметки/Встреча: итоги.md", "name", holding(entry_text("", "итоги"))},
      {"a device name", "Дни/nul.md", "Дни/nul.md", "name", holding("x")},
      {"a control character", "Дела/a\tb.md", "Дела/a\tb.md", "name", holding("x")},
      {"a name not UTF-8", "Проекты/caf\xe9.md", "Проекты/caf\uFFFD.md", "utf8", holding("x")},
      {"a text not UTF-8", "Недели/latin1.md", "Недели/latin1.md", "utf8", holding("caf\xe9")},
      {"no read permission", "Сезоны/locked.md", "Сезоны/locked.md", "access",
       [](const fs::path& path) {
         holding("private")(path);
         fs::permissions(path, fs::perms::none);
       }},
      {"one byte above the cap", "Годы/huge.md", "Годы/huge.md", "size",
       [](const fs::path& path) {
         holding("")(path);
         fs::resize_file(path, vault::max_entry_bytes + 1);
       }},
  };
  return odd;
}

// What each file is, by name, size and time: enough to show that nothing was written, renamed
// or removed, without reading the huge file.
std::map<std::string, std::string> shapes(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat info;
    lstat(entry.path().c_str(), &info);
    out[entry.path().lexically_relative(root).string()] = std::to_string(info.st_size) + " " +
                                                          std::to_string(info.st_mtim.tv_sec) + "." +
                                                          std::to_string(info.st_mtim.tv_nsec);
  }
  return out;
}

// Each record as its JSON text, in listing order.
std::vector<std::string> texts(const json& records) {
  std::vector<std::string> out;
  for (const auto& record : records) out.push_back(record.dump());
  return out;
}

std::vector<std::string> sorted(std::vector<std::string> records) {
  std::ranges::sort(records);
  return records;
}

TEST(OddFiles, AreSkipRecordsInEveryListing) {
  TempFolder place;
  const fs::path journal = place.root / "journal";
  std::map<std::string, std::string> good = {
      {day, entry_text("67e55044-10b1-426f-9247-bb680e5fe0c8", "Утро")},
      {note, entry_text("0f8d5c3a-1b2c-4d5e-8f90-a1b2c3d4e5f6", "Заметка")},
  };
  for (const auto folder : vault::entry_folders) {
    good[std::string(folder) + "/ok.md"] = "a good file in " + std::string(folder);
  }
  for (const auto& [rel, text] : good) place.put("journal/" + rel, text);
  for (const auto& odd : odd_files()) odd.make(journal / odd.rel);
  // Left out as before: they are not regular files.
  fs::create_directories(journal / "Дни/folder.md");
  fs::create_symlink(journal / day, journal / "Дни/link.md");
  ASSERT_EQ(mkfifo((journal / "Дни/fifo.md").c_str(), 0600), 0);
  const auto before = shapes(journal);

  // The opening, a reload, a reload as a difference and `changed`, one after another.
  std::vector<std::string> asked = {day};
  for (const auto& odd : odd_files()) asked.push_back(odd.rel);
  for (const char* left_out : {"Дни/folder.md", "Дни/link.md", "Дни/fifo.md", "Дни/gone.md"}) asked.push_back(left_out);
  asked.push_back(note);
  const std::string answers = unprivileged(place.root, [&] {
    ScriptedChooser chooser;
    host::Host app = quiet_host(chooser, place.root / "data");
    chooser.answers.push_back(journal);
    json out = json::array();
    auto opened = parsed(host::select_folder(app, "open"));
    if (!opened) return "opening: " + opened.error();
    const std::string token = (*opened)["token"];
    auto loaded = parsed(host::load(app, token));
    auto since = parsed(host::load(app, token, (*opened)["listing"].get<std::uint64_t>()));
    auto changed = parsed(host::changed(app, token, asked));
    for (const auto* answer : {&loaded, &since, &changed}) {
      if (!*answer) return answer->error();
    }
    return json::array({*opened, *loaded, *since, *changed}).dump();
  });
  ASSERT_TRUE(json::accept(answers)) << answers;
  const json all = json::parse(answers);
  const json& opened = all[0];

  std::map<std::string, std::string> expected;  // path -> record
  for (const auto& [rel, text] : good)
    expected[rel] = json{{"path", rel}, {"text", text}, {"hash", vault::hash(text)}}.dump();
  for (const auto& odd : odd_files()) expected[odd.listed] = json{{"path", odd.listed}, {"skip", odd.reason}}.dump();
  std::vector<std::string> every;
  for (const auto& [path, record] : expected) every.push_back(record);

  const std::pair<const char*, json> listings[] = {
      {"the opening", opened["files"]},
      {"a reload", all[1]},
      {"a reload as a difference", resolve(opened["files"], all[2])},
  };
  for (const auto& [name, records] : listings) EXPECT_EQ(sorted(texts(records)), every) << name;

  std::vector<std::string> in_order;
  for (const auto& rel : asked) {
    const auto odd = std::ranges::find(odd_files(), rel, &Odd::rel);
    const std::string listed = odd != odd_files().end() ? odd->listed : rel;
    if (expected.contains(listed)) in_order.push_back(expected[listed]);
  }
  EXPECT_EQ(texts(all[3]), in_order) << "changed: the good and the odd in the order asked, the rest left out";

  EXPECT_EQ(shapes(journal), before);
}

}  // namespace
