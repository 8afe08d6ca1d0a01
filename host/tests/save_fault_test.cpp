#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <regex>

#include "disk_snapshot.hpp"
#include "in_child.hpp"
#include "open_root.hpp"
#include "save.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using vault::File;

constexpr const char* entry_id = "7d1e2f3a-4b5c-4d6e-8f70-8192a3b4c5d6";
constexpr const char* upper_id = "7D1E2F3A-4B5C-4D6E-8F70-8192A3B4C5D6";
constexpr uid_t nobody = 65534;

std::string outcome(const Result<std::vector<File>>& result) { return result ? "stored" : result.error(); }

// The pattern of a temporary file's error suffix in folder.
std::string at_temp(const TempFolder& journal, const std::string& folder) {
  return " at path \"" + journal.root.string() + "/" + folder + "/~syncthing~lumeth-[A-Za-z0-9]{6}\\.tmp\"";
}

// The save failed as expected, every file holds what it held before (plus what the batch
// stored before failing), and no temporary file is left anywhere.
void expect_clean_failure(const TempFolder& journal, const Snapshot& before, const std::string& error,
                          const std::string& pattern, const Snapshot& stored = {}) {
  EXPECT_TRUE(std::regex_match(error, std::regex(pattern))) << error << "\ndoes not match\n" << pattern;
  Snapshot expected = files_of(before);
  for (const auto& [rel, bytes] : stored) expected[rel] = bytes;
  EXPECT_EQ(files_of(snapshot(journal.root)), expected);
  EXPECT_EQ(temp_files(journal.root), std::vector<std::string>{});
}

TEST(SaveFault, ReadOnlyFolders) {
  const std::string old_text = entry_text(entry_id, "old\n");
  const std::string new_text = entry_text(entry_id, "new\n");
  const File update{"Дни/a.md", new_text, vault::hash(old_text)};
  const File created{"Дела/b.md", entry_text("c3d4e5f6-0718-4293-a4b5-c6d7e8f90a1b", "b\n"), std::nullopt};
  struct Case {
    const char* name;
    std::string read_only;  // relative to the journal; empty for the journal folder itself
    std::vector<File> batch;
    std::string pattern;
    Snapshot stored;
  };
  const std::string denied = "Permission denied \\(os error 13\\)";
  const Case cases[] = {
      {"entry folder", "Дни", {update}, denied + "@Дни", {}},
      {"history folder", "История/" + std::string(upper_id), {update}, denied, {}},
      {"journal folder, entry folder still to make", "", {{"Сезоны/Начало.md", new_text, std::nullopt}}, denied, {}},
      {"second item of a batch", "Дни", {created, update}, denied + "@Дни", {{created.path, created.text}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder journal;
    journal.put("Дни/a.md", old_text);
    fs::create_directories(journal.root / "История" / upper_id);
    fs::create_directories(journal.root / "Дела");
    const Snapshot before = snapshot(journal.root);
    // Permission bits do not stop root, so a root test run saves as an unprivileged user.
    const bool root = geteuid() == 0;
    if (root) {
      for (const auto& entry : fs::recursive_directory_iterator(journal.root))
        lchown(entry.path().c_str(), nobody, nobody);
      lchown(journal.root.c_str(), nobody, nobody);
    }
    const fs::path locked = journal.root / c.read_only;
    fs::permissions(locked, fs::perms(0555));

    const std::string error = in_child([&] {
      if (root && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
        return std::string("setuid failed");
      return outcome(vault::write(OpenRoot(journal.root), c.batch));
    });

    fs::permissions(locked, fs::perms(0755));
    std::string pattern = c.pattern;
    if (const auto at = pattern.find('@'); at != std::string::npos) {
      pattern = pattern.substr(0, at) + at_temp(journal, pattern.substr(at + 1));
    }
    expect_clean_failure(journal, before, error, pattern, c.stored);
  }
}

// An entry the kernel refuses to replace makes the final rename fail after the temporary file
// and the version were written.
TEST(SaveFault, RefusedRename) {
  TempFolder journal;
  const std::string old_text = entry_text(entry_id, "old\n");
  journal.put("Дни/a.md", old_text);
  const fs::path entry = journal.root / "Дни" / "a.md";
  const int fd = open(entry.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  int flags = 0;
  ioctl(fd, FS_IOC_GETFLAGS, &flags);
  flags |= FS_IMMUTABLE_FL;
  if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) {
    const int error = errno;
    close(fd);
    GTEST_SKIP() << "cannot mark a file immutable here: " << std::strerror(error);
  }
  const Snapshot before = snapshot(journal.root);

  const auto result =
      vault::write(OpenRoot(journal.root), {{"Дни/a.md", entry_text(entry_id, "new\n"), vault::hash(old_text)}});

  flags &= ~FS_IMMUTABLE_FL;
  ioctl(fd, FS_IOC_SETFLAGS, &flags);
  close(fd);
  ASSERT_FALSE(result);
  // The version kept on the way stays; it is a copy of the entry as it still is.
  Snapshot versions;
  for (const auto& [rel, bytes] : files_of(snapshot(journal.root))) {
    if (rel.starts_with("История/" + std::string(upper_id) + "/")) versions.emplace(rel, bytes);
  }
  ASSERT_EQ(versions.size(), 1u);
  EXPECT_EQ(versions.begin()->second, old_text);
  expect_clean_failure(journal, before, result.error(),
                       "failed to persist temporary file: Operation not permitted \\(os error 1\\)", versions);
}

// A 64 KiB file system over the journal folder; mounting needs privileges a test run may lack.
struct SmallDisk {
  fs::path at;
  int error = 0;
  explicit SmallDisk(const fs::path& folder) : at(folder) {
    if (mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0) error = errno;
  }
  ~SmallDisk() {
    if (error == 0) umount2(at.c_str(), MNT_DETACH);
  }
};

// Fills the disk up, then frees the given number of 4 KiB pages again.
void fill_leaving(const fs::path& root, off_t pages) {
  const int fd = open((root / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'x');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  ASSERT_EQ(errno, ENOSPC);
  const off_t used = (lseek(fd, 0, SEEK_END) + 4095) / 4096 * 4096;
  ASSERT_EQ(ftruncate(fd, used - pages * 4096), 0);
  close(fd);
}

TEST(SaveFault, FullDisk) {
  const std::string old_text = entry_text(entry_id, "old\n");
  const std::string new_text = entry_text(entry_id, "new\n");
  const std::string full = "No space left on device \\(os error 28\\)";
  struct Case {
    const char* name;
    off_t free_pages;  // one page holds the temporary file, and none is left for the version
    bool in_temp_file;
  };
  for (const Case c : {Case{"temporary file", 0, true}, Case{"version file", 1, false}}) {
    SCOPED_TRACE(c.name);
    TempFolder journal;
    const SmallDisk disk(journal.root);
    if (disk.error != 0) GTEST_SKIP() << "mounting a small tmpfs was refused: " << std::strerror(disk.error);
    journal.put("Дни/a.md", old_text);
    fill_leaving(journal.root, c.free_pages);
    const Snapshot before = snapshot(journal.root);

    const auto result = vault::write(OpenRoot(journal.root), {{"Дни/a.md", new_text, vault::hash(old_text)}});

    ASSERT_FALSE(result);
    expect_clean_failure(journal, before, result.error(), c.in_temp_file ? full + at_temp(journal, "Дни") : full);
  }
}

// Where mounting is refused the same two failures come from a file size limit, which any
// process may lower for itself.
TEST(SaveFault, FileSizeLimit) {
  const std::string short_text = entry_text(entry_id, "short\n");
  const std::string long_text = entry_text(entry_id, std::string(300, 'x') + "\n");
  const rlim_t limit = 128;
  const std::string too_large = "File too large \\(os error 27\\)";
  struct Case {
    const char* name;
    std::string old_text;
    std::string new_text;
    bool in_temp_file;
  };
  const Case cases[] = {
      {"temporary file", short_text, long_text, true},
      {"version file", long_text, short_text, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder journal;
    journal.put("Дни/a.md", c.old_text);
    const Snapshot before = snapshot(journal.root);

    const std::string error = in_child([&] {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit small{limit, limit};
      if (setrlimit(RLIMIT_FSIZE, &small) != 0) return std::string("setrlimit failed");
      return outcome(vault::write(OpenRoot(journal.root), {{"Дни/a.md", c.new_text, vault::hash(c.old_text)}}));
    });

    expect_clean_failure(journal, before, error, c.in_temp_file ? too_large + at_temp(journal, "Дни") : too_large);
  }
}

}  // namespace
