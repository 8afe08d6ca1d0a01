// Listing a whole journal on several threads, and the cache of what the last listing read.
#include "scan.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "difference.hpp"
#include "json_text.hpp"
#include "open_root.hpp"
#include "split_listing.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

// The order a one-by-one listing gives: the folders in their order, each in directory order.
std::vector<std::string> listed_in_order(const fs::path& root) {
  std::vector<std::string> paths;
  for (const auto folder : vault::entry_folders) {
    const fs::path dir = root / std::string(folder);
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file() && entry.path().extension() == ".md") {
        paths.push_back(std::string(folder) + "/" + entry.path().filename().string());
      }
    }
  }
  return paths;
}

// The listing the page receives is the scan's records as JSON text, with or without the cache.
TEST(Scan, TheListingIsTheScanAsText) {
  TempFolder journal;
  for (int i = 0; i < 600; ++i) journal.put("Заметки/" + std::to_string(i) + ".md", "заметка " + std::to_string(i));
  vault::ScanCache cache;
  OpenRoot opened(journal.root);
  const auto files = vault::scan(opened);
  ASSERT_TRUE(files) << files.error();
  opened.root.cache = &cache;
  for (int round = 0; round < 2; ++round) EXPECT_EQ(vault::listing(opened), host::files_text(*files));
  // Framed by a caller: the same text after its head.
  EXPECT_EQ(vault::listing(opened, "{\"files\":", 64), "{\"files\":" + host::files_text(*files));
  TempFolder empty;
  EXPECT_EQ(vault::listing(OpenRoot(empty.root), "head"), "head[]");
}

TEST(Scan, ManyFilesKeepTheOrderOfAListingOneByOne) {
  TempFolder journal;
  for (int i = 0; i < 3000; ++i) {
    const char* folder = i % 3 == 0 ? "Дни" : i % 3 == 1 ? "Заметки" : "Дела";
    journal.put(std::string(folder) + "/" + std::to_string(i) + ".md", entry_text("", std::to_string(i)));
  }
  const auto files = vault::scan(OpenRoot(journal.root));
  ASSERT_TRUE(files) << files.error();
  std::vector<std::string> paths;
  for (const auto& file : *files) {
    paths.push_back(file.path);
    EXPECT_EQ(file.hash, vault::hash(file.text));
  }
  EXPECT_EQ(paths, listed_in_order(journal.root));
}

// Whatever thread meets it, a refused file is its skip record in the place a listing one by one
// gives it, and the files around it arrive whole.
TEST(Scan, RefusedFilesKeepTheirPlaceAmongMany) {
  TempFolder journal;
  for (int i = 0; i < 1000; ++i) journal.put("Дела/" + std::to_string(i) + ".md", "ok " + std::to_string(i));
  const std::map<std::string, std::string> refused = {
      {"Дни/latin1.md", "utf8"}, {"Заметки/aux.md", "name"}, {"Дела/500?.md", "name"}};
  journal.put("Дни/latin1.md", "caf\xe9");
  journal.put("Заметки/aux.md", "x");
  journal.put("Дела/500?.md", "x");
  const auto files = vault::scan(OpenRoot(journal.root));
  ASSERT_TRUE(files) << files.error();
  std::vector<std::string> paths;
  for (const auto& file : *files) {
    paths.push_back(file.path);
    const auto reason = refused.find(file.path);
    if (reason != refused.end()) {
      EXPECT_EQ(file.skip, reason->second) << file.path;
      EXPECT_EQ(file.hash, std::nullopt) << file.path;
    } else {
      EXPECT_EQ(file.skip, std::nullopt) << file.path;
      EXPECT_EQ(file.text, journal.get(file.path));
    }
  }
  EXPECT_EQ(paths, listed_in_order(journal.root));
}

using json = nlohmann::json;

json fresh_scan(const fs::path& root) {
  const auto files = vault::scan(OpenRoot(root));
  if (!files) throw std::runtime_error(files.error());
  return json::parse(host::files_text(*files));
}

// Long enough for every file written before it to count as settled: its times lie in a whole
// second before the second before the listing.
void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(2100)); }

// The first listing of an opening; `list` after the files have settled.
struct Listed {
  TempFolder journal;
  vault::ScanCache cache;
  OpenRoot opened{journal.root};
  json files;
  std::uint64_t id = 0;

  explicit Listed(int count) {
    for (int i = 0; i < count; ++i) journal.put("Дни/" + std::to_string(i) + ".md", "день " + std::to_string(i));
    opened.root.cache = &cache;
  }
  void list() {
    files = json::parse(*vault::listing(opened));
    id = cache.listed;
  }
  json since(std::uint64_t earlier) {
    const auto answer = vault::listing_since(opened, earlier);
    if (!answer) throw std::runtime_error(answer.error());
    return json::parse(*answer);
  }
};

// A listing as the page's bridge reads it: in the split form, each file's text cut from the texts
// before the JSON by its size in bytes, in the order of the top-level arrays' records.
json unsplit(const std::string& text) {
  const auto start = host::split_json_start(text);
  if (!start) return json::parse(text);
  json value = json::parse(text.substr(*start));
  std::size_t at = text.find('\n') + 1;
  std::vector<json*> lists;
  if (value.is_array()) lists.push_back(&value);
  for (auto& [key, list] : value.items()) {
    if (value.is_object() && list.is_array()) lists.push_back(&list);
  }
  for (json* list : lists) {
    for (auto& file : *list) {
      if (!file.is_object() || !file.contains("bytes")) continue;
      const std::size_t size = file["bytes"];
      file = json{{"path", file["path"]}, {"text", text.substr(at, size)}, {"hash", file["hash"]}};
      at += size;
    }
  }
  EXPECT_EQ(at, *start) << "texts left over";
  return value;
}

// Past split_bytes of texts, the listing is written in the split form, and reads as the same
// records as the JSON form: letters of every width, line ends, quotes and the mark's own byte.
TEST(Scan, ALargeListingIsSplitIntoTextsAndJson) {
  TempFolder journal;
  const std::string body = "Утро \U0001F600 «день»\r\n\"кавычки\" \\ \t\x1e\x01 end\n";
  std::size_t size = 0;
  for (int i = 0; size <= host::split_bytes; ++i) {
    std::string text = entry_text("", std::to_string(i) + " ");
    for (int k = 0; k < 1000; ++k) text += body;
    size += text.size();
    journal.put("Заметки/" + std::to_string(i) + ".md", text);
  }
  journal.put("Дни/empty.md", "");
  journal.put("Дни/aux.md", "a skip record: no text among the texts, no bytes in its record");
  vault::ScanCache cache;
  OpenRoot opened(journal.root);
  opened.root.cache = &cache;
  const auto files = vault::scan(opened);
  ASSERT_TRUE(files) << files.error();
  const json expected = json::parse(host::files_text(*files));

  auto listing = vault::listing(opened, "{\"files\":", 64);
  ASSERT_TRUE(listing) << listing.error();
  ASSERT_EQ(listing->front(), host::split_mark);
  *listing += ",\"listing\":7}";
  EXPECT_EQ(unsplit(*listing), (json{{"files", expected}, {"listing", 7}}));

  // A difference read wholly afresh is as large, and split; one of a single change is not.
  const json fresh = unsplit(*vault::listing_since(opened, 0));
  EXPECT_EQ(fresh["entries"], expected);
  settle();
  const json base = unsplit(*vault::listing(opened));
  journal.put("Дни/empty.md", "теперь не пусто");
  const auto since = vault::listing_since(opened, cache.listed);
  ASSERT_TRUE(since) << since.error();
  EXPECT_FALSE(host::split_json_start(*since));
  EXPECT_EQ(resolve(base, json::parse(*since)), fresh_scan(journal.root));
}

TEST(SplitListing, OnlyAWellFormedLeadIsSplit) {
  const std::pair<std::string, std::optional<std::size_t>> cases[] = {
      {"\x1e"
       "3\nabc[]",
       6},
      {"\x1e"
       "0\n{}",
       3},
      {"[\"\x1e\"]", std::nullopt},
      {"\x1e"
       "4\nabc",
       std::nullopt},
      {"\x1e"
       "x\nabc",
       std::nullopt},
      {"\x1e"
       "3",
       std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, start] : cases) EXPECT_EQ(host::split_json_start(text), start) << text;
}

// Applied to the listing it names, a difference is the journal as a fresh scan reads it, after
// any change, including one the file's times may not show (same size, within the same second).
TEST(ScanCache, ADifferenceAppliedIsAFreshScan) {
  struct Case {
    const char* name;
    void (*change)(Listed&);
  };
  const Case cases[] = {
      {"nothing", [](Listed&) {}},
      {"rewritten in place, same size", [](Listed& l) { l.journal.put("Дни/3.md", "ДЕНЬ 3"); }},
      {"a new file", [](Listed& l) { l.journal.put("Дни/new.md", "новый"); }},
      {"deleted", [](Listed& l) { fs::remove(l.journal.root / "Дни/5.md"); }},
      {"renamed over another", [](Listed& l) { fs::rename(l.journal.root / "Дни/1.md", l.journal.root / "Дни/2.md"); }},
      {"renamed to a new name",
       [](Listed& l) { fs::rename(l.journal.root / "Дни/4.md", l.journal.root / "Дни/40.md"); }},
      {"the watcher lost events", [](Listed& l) { l.cache.forget(); }},
      {"a new folder", [](Listed& l) { l.journal.put("Заметки/a.md", "заметка"); }},
  };
  std::vector<std::unique_ptr<Listed>> journals;
  for (std::size_t i = 0; i < std::size(cases); ++i) journals.push_back(std::make_unique<Listed>(8));
  settle();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Listed& listed = *journals[i];
    listed.list();
    c.change(listed);
    const json answer = listed.since(listed.id);
    EXPECT_EQ(resolve(listed.files, answer), fresh_scan(listed.journal.root)) << c.name;
    EXPECT_GT(answer["listing"].get<std::uint64_t>(), listed.id) << c.name;
  }
}

// A skip record is never kept, so it stands alone between runs, and the runs after it still
// count it in their places: the difference applied is a fresh scan, whatever changed.
TEST(ScanCache, SkipRecordsStandAloneBetweenRuns) {
  struct Case {
    const char* name;
    void (*change)(Listed&);
  };
  const Case cases[] = {
      {"nothing", [](Listed&) {}},
      {"a good file rewritten", [](Listed& l) { l.journal.put("Дни/6.md", "другой день 6"); }},
      {"a refused text made UTF-8", [](Listed& l) { l.journal.put("Дни/latin1.md", "café"); }},
      {"a good text made Latin-1", [](Listed& l) { l.journal.put("Дни/2.md", "caf\xe9"); }},
      {"a refused file removed", [](Listed& l) { fs::remove(l.journal.root / "Дни/a:b.md"); }},
  };
  std::vector<std::unique_ptr<Listed>> journals;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto& listed = *journals.emplace_back(std::make_unique<Listed>(8));
    listed.journal.put("Дни/a:b.md", "a name no other system takes");
    listed.journal.put("Дни/latin1.md", "caf\xe9");
  }
  settle();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Listed& listed = *journals[i];
    listed.list();
    c.change(listed);
    const json answer = listed.since(listed.id);
    EXPECT_EQ(resolve(listed.files, answer), fresh_scan(listed.journal.root)) << c.name;
    std::size_t records = 0;
    for (const auto& entry : answer["entries"]) {
      if (!entry.is_array()) {
        ++records;
        continue;
      }
      for (std::size_t k = entry[0], end = k + entry[1].get<std::size_t>(); k < end; ++k) {
        EXPECT_FALSE(listed.files[k].contains("skip")) << c.name << ": a run holds " << listed.files[k];
      }
    }
    if (c.name == std::string_view("nothing")) {
      EXPECT_EQ(records, 2u) << "only the two skip records are sent";
    }
  }
}

TEST(ScanCache, AnUnchangedJournalIsOneRun) {
  Listed listed(300);
  settle();
  listed.list();
  const json answer = listed.since(listed.id);
  EXPECT_EQ(answer["entries"], json::parse("[[0,300]]"));
  // And again from the listing just answered.
  EXPECT_EQ(listed.since(answer["listing"])["entries"], json::parse("[[0,300]]"));
}

// Only the listing the cache describes is a base: an older one, another opening's or none reads
// everything afresh.
TEST(ScanCache, AnyOtherBaseIsReadAfresh) {
  Listed listed(5);
  settle();
  listed.list();
  const json next = listed.since(listed.id);
  for (const std::uint64_t base : {listed.id, std::uint64_t{0}, next["listing"].get<std::uint64_t>() + 100}) {
    const json answer = listed.since(base);
    EXPECT_EQ(answer["entries"], fresh_scan(listed.journal.root)) << base;
  }
}

// Written, listed and rewritten at once, likely within one tick of the file system's clock: the
// second listing must still read it, and so must the one after.
TEST(ScanCache, NeverAnswersAStaleText) {
  Listed listed(2);
  settle();
  listed.list();
  listed.journal.put("Дни/racy.md", "aaaa");
  json earlier = resolve(listed.files, listed.since(listed.id));
  std::uint64_t id = listed.cache.listed;
  listed.journal.put("Дни/racy.md", "bbbb");
  for (int round = 0; round < 2; ++round) {
    const json answer = listed.since(id);
    earlier = resolve(earlier, answer);
    id = answer["listing"];
    EXPECT_EQ(earlier, fresh_scan(listed.journal.root)) << round;
  }
}

}  // namespace
