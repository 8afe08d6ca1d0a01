// The moment of replacing an entry, when another program changes it in between and the swap
// back then fails. The kernel gives no way to make the second of two renames fail on demand,
// so this file puts its own renameat2 in front of the C library's: it passes every call
// through except those a test scripts, through the recorder's hook in front of renameat2.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "disk_snapshot.hpp"
#include "fs_recorder.hpp"
#include "open_root.hpp"
#include "os.hpp"
#include "save.hpp"
#include "temp_folder.hpp"

namespace {

// Called for each exchange of two names with its number (1 for the first); answers -1 with
// errno set to make the call fail, or 0 to let it through.
std::function<int(int exchange)> before_exchange;
int exchanges = 0;

namespace fs = std::filesystem;
using vault::File;

constexpr const char* entry_id = "9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d";
constexpr const char* upper_id = "9A8B7C6D-5E4F-4A3B-8C2D-1E0F9A8B7C6D";

struct SaveSwap : ::testing::Test {
  TempFolder journal;
  const std::string old_text = entry_text(entry_id, "old\n");
  const std::string ours = entry_text(entry_id, "ours\n");
  const std::string theirs = entry_text(entry_id, "theirs, written just before the swap\n");

  void SetUp() override {
    journal.put("Дни/a.md", old_text);
    exchanges = 0;
    recorder::before_rename() = [](unsigned flags) {
      return before_exchange && (flags & RENAME_EXCHANGE) ? before_exchange(++exchanges) : 0;
    };
  }
  void TearDown() override {
    before_exchange = nullptr;
    recorder::before_rename() = nullptr;
  }

  std::string save() {
    const auto result = vault::write(OpenRoot(journal.root), {{"Дни/a.md", ours, vault::hash(old_text)}});
    before_exchange = nullptr;
    return result ? "stored" : result.error();
  }
  // The temporary files in Дни; listed by name alone, since a FIFO there must not be opened.
  std::vector<std::string> temps() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(journal.root / "Дни")) {
      const std::string name = entry.path().filename().string();
      if (os::is_temp_name(name)) out.push_back("Дни/" + name);
    }
    return out;
  }
  std::vector<std::string> kept_versions() const {
    std::vector<std::string> out;
    for (const auto& [rel, bytes] : files_of(snapshot(journal.root))) {
      if (rel.starts_with("История/")) out.push_back(bytes);
    }
    std::ranges::sort(out);
    return out;
  }
};

int fail_with(int error) {
  errno = error;
  return -1;
}

TEST_F(SaveSwap, ChangedJustBeforeTheSwapAndTheSwapBackFails) {
  before_exchange = [&](int n) {
    if (n == 1) journal.put("Дни/a.md", theirs);
    return n == 2 ? fail_with(EIO) : 0;
  };
  EXPECT_EQ(save(),
            "Дни/a.md was changed by another program during the save and could not be put back "
            "(Input/output error (os error 5)); the file holds the saved text, and the other "
            "program's text is kept in История/" +
                std::string(upper_id));
  EXPECT_EQ(journal.get("Дни/a.md"), ours);
  EXPECT_EQ(kept_versions(), (std::vector<std::string>{old_text, theirs}));
  EXPECT_EQ(temp_files(journal.root), std::vector<std::string>{});
}

TEST_F(SaveSwap, TheOtherTextGoesBackWhenTheOtherProgramFreedTheName) {
  before_exchange = [&](int n) {
    if (n == 1) journal.put("Дни/a.md", theirs);
    if (n == 2) fs::remove(journal.root / "Дни/a.md");
    return n == 2 ? fail_with(ENOENT) : 0;
  };
  EXPECT_EQ(save(), "conflict Дни/a.md");
  EXPECT_EQ(journal.get("Дни/a.md"), theirs);
  EXPECT_EQ(temp_files(journal.root), std::vector<std::string>{});
}

// What the swap displaced cannot be read: it goes back in place, and this save's text goes.
TEST_F(SaveSwap, AnUnreadableDisplacedFileGoesBack) {
  before_exchange = [&](int n) {
    if (n == 1) {
      fs::remove(journal.root / "Дни/a.md");
      mkfifo((journal.root / "Дни/a.md").c_str(), 0600);
    }
    return 0;
  };
  EXPECT_EQ(save(), "path");
  EXPECT_TRUE(fs::is_fifo(journal.root / "Дни/a.md"));
  EXPECT_EQ(temps(), std::vector<std::string>{});
}

// And when it cannot go back either, the answer says where it is.
TEST_F(SaveSwap, AnUnreadableDisplacedFileThatCannotGoBackIsReported) {
  before_exchange = [&](int n) {
    if (n == 1) {
      fs::remove(journal.root / "Дни/a.md");
      mkfifo((journal.root / "Дни/a.md").c_str(), 0600);
    }
    return n == 2 ? fail_with(EIO) : 0;
  };
  const std::string answer = save();
  const auto left = temps();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(answer, "path; the file found at Дни/a.md is kept at path \"" + (journal.root / left[0]).string() + "\"");
  EXPECT_TRUE(fs::is_fifo(journal.root / left[0]));
}

}  // namespace
