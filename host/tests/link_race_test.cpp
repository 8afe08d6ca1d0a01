// Another program swapping symbolic links into a journal while its commands run: whatever the
// timing, no command reads or writes anything outside the folder that was opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "commands.hpp"
#include "quiet_host.hpp"
#include "scripted_chooser.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using host::json;

constexpr const char* entry_id = "2b4d6f81-a3c5-4e79-8b1d-3f5a7c9e0b2d";
constexpr const char* upper_id = "2B4D6F81-A3C5-4E79-8B1D-3F5A7C9E0B2D";
constexpr int rounds = 500;

// Keeps exchanging two names in one folder until stopped.
class Swapper {
 public:
  Swapper(fs::path a, fs::path b) : a_(std::move(a)), b_(std::move(b)) {
    thread_ = std::thread([this] {
      while (!stop_) renameat2(AT_FDCWD, a_.c_str(), AT_FDCWD, b_.c_str(), RENAME_EXCHANGE);
    });
  }
  ~Swapper() {
    stop_ = true;
    thread_.join();
  }

 private:
  fs::path a_, b_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

struct LinkRace : ::testing::Test {
  TempFolder place;
  ScriptedChooser chooser;
  host::Host app = quiet_host(chooser, place.root / "data");
  const fs::path journal = place.root / "journal";
  const std::string secret = entry_text(entry_id, "a text outside the journal\n");

  std::string open() {
    fs::create_directories(journal);
    chooser.answers.push_back(journal);
    auto session = parsed(host::select_folder(app, "open"));
    EXPECT_TRUE(session) << session.error();
    return session ? (*session)["token"].get<std::string>() : "";
  }
};

TEST_F(LinkRace, AnEntryOrVersionSwappedForALinkIsNeverFollowed) {
  place.put("outside.md", secret);
  place.put("journal/Дни/x.md", entry_text(entry_id, "the entry\n"));
  place.put("journal/История/" + std::string(upper_id) + "/1700000000000-x.md", entry_text(entry_id, "a version\n"));
  fs::create_symlink(place.root / "outside.md", journal / "Дни/x.link");
  fs::create_symlink(place.root / "outside.md", journal / "История" / upper_id / "x.link");
  const std::string token = open();

  int leaked = 0;
  int written = 0;
  {
    const Swapper entry(journal / "Дни/x.md", journal / "Дни/x.link");
    const Swapper version(journal / "История" / upper_id / "1700000000000-x.md",
                          journal / "История" / upper_id / "x.link");
    for (int i = 0; i < rounds; ++i) {
      if (auto found = parsed(host::changed(app, token, {"Дни/x.md"}));
          found && found->size() == 1 && (*found)[0]["text"] == secret)
        ++leaked;
      if (auto versions = parsed(host::history(app, token, entry_id))) {
        for (const auto& version : *versions) leaked += version["text"] == secret;
      }
      // A save that believes the outside text is the entry's must never get to replace it.
      const vault::File update{"Дни/x.md", entry_text(entry_id, "saved " + std::to_string(i) + "\n"),
                               vault::hash(secret)};
      written += parsed(host::write(app, token, {update})).has_value();
    }
  }
  EXPECT_EQ(leaked, 0);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(place.get("outside.md"), secret);
}

// The journal's own path swapped between the folder and a link to another folder: every save
// that is confirmed lands in the folder that was opened.
TEST_F(LinkRace, SavesLandInTheOpenedFolderWhileItsPathIsSwapped) {
  const std::string token = open();
  const fs::path other = place.root / "other";
  fs::create_directories(other);
  fs::create_directory_symlink(other, place.root / "journal.link");

  std::vector<std::string> confirmed;
  {
    const Swapper root(journal, place.root / "journal.link");
    for (int i = 0; i < rounds; ++i) {
      const std::string path = "Дела/" + std::to_string(i) + ".md";
      const std::string id = uuid_lower(random_uuid());
      if (parsed(host::write(app, token, {{path, entry_text(id, "task\n"), std::nullopt}}))) confirmed.push_back(path);
    }
  }
  // The swapper stopped after an even or an odd number of swaps; find the folder either way.
  const fs::path opened = fs::is_symlink(journal) ? place.root / "journal.link" : journal;
  EXPECT_FALSE(confirmed.empty());
  for (const auto& path : confirmed) EXPECT_TRUE(fs::exists(opened / path)) << path;
  EXPECT_FALSE(fs::exists(other / "Дела")) << "a save went to the other folder";
}

}  // namespace
