// Copies of outside files in Вложения/: names, repeats and failures.
#include "attach.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

#include "open_root.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

TEST(Attachments, NamesAreCleanedAndPrefixed) {
  struct Case {
    std::string name;
    std::string cleaned;
  };
  // Separators, reserved characters and control characters each become one underscore, while
  // Cyrillic letters and spaces stay. U+0085 is two bytes in UTF-8 but gives a single underscore.
  // Its literal is split because the "e" of "end" would otherwise be read as part of the hex
  // escape.
  const std::vector<Case> cases = {
      {"a:b?.png", "a_b_.png"},
      {"отчёт 2026.pdf", "отчёт 2026.pdf"},
      {"x\\y/z*\"<>|.txt", "x_y_z_____.txt"},
      {"tab\there\x7f.md", "tab_here_.md"},
      {"c1\xc2\x85"
       "end",
       "c1_end"},
  };
  for (const auto& c : cases) EXPECT_EQ(vault::clean_name(c.name), c.cleaned) << c.name;

  TempFolder journal;
  const fs::path source = journal.root / "source.bin";
  // The explicit length keeps the zero byte and what follows it: 5 + 1 + 4 = 10 bytes. A copy that
  // stopped at the zero would fail the comparison below.
  journal.put("source.bin", std::string("bytes\0more", 10));
  auto first = vault::attach(OpenRoot(journal.root), source, "a:b?.png");
  // The same file under the same name again must get a stored name of its own, not replace the
  // first copy.
  auto second = vault::attach(OpenRoot(journal.root), source, "a:b?.png");
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(second) << second.error();
  EXPECT_NE(*first, *second);
  for (const auto& stored : {*first, *second}) {
    // Ten lowercase hex digits and a dash come before the cleaned name.
    EXPECT_TRUE(std::regex_match(stored, std::regex("[0-9a-f]{10}-a_b_\\.png"))) << stored;
    EXPECT_EQ(journal.get("Вложения/" + stored), std::string("bytes\0more", 10));
  }
}

TEST(Attachments, RefusalsLeaveNoFileBehind) {
  TempFolder journal;
  journal.put("source.txt", "x");
  // A name ending in a dot is refused although its source exists.
  EXPECT_EQ(vault::attach(OpenRoot(journal.root), journal.root / "source.txt", "name.").error(), "path");
  EXPECT_EQ(vault::attach(OpenRoot(journal.root), journal.root / "missing.txt", "missing.txt").error(),
            "No such file or directory (os error 2)");
  fs::create_directories(journal.root / "folder");
  EXPECT_EQ(vault::attach(OpenRoot(journal.root), journal.root / "folder", "folder").error(),
            "Is a directory (os error 21)");
  // is_empty throws when the folder is missing, so this also shows that the attachments folder was
  // created.
  EXPECT_TRUE(fs::is_empty(journal.root / "Вложения")) << "a failed copy is removed";

  TempFolder linked;
  // An attachments folder that is itself a link is refused, even though it leads to a real folder.
  fs::create_directory_symlink(journal.root, linked.root / "Вложения");
  linked.put("source.txt", "x");
  EXPECT_EQ(vault::attach(OpenRoot(linked.root), linked.root / "source.txt", "source.txt").error(), "link");
}

// Only a regular file is copied, and the chosen file is opened without waiting: a FIFO would
// hold every journal command behind it, and /dev/zero would copy until the disk is full.
TEST(Attachments, OnlyRegularFilesAreCopied) {
  TempFolder journal;
  // Nothing ever writes to this pipe, so an open that waited would hang the test here.
  ASSERT_EQ(mkfifo((journal.root / "pipe").c_str(), 0600), 0);
  // /dev/null would copy at once as an empty file, so its refusal shows that the kind of file
  // decides, not its size or a delay.
  for (const fs::path& source : {journal.root / "pipe", fs::path("/dev/zero"), fs::path("/dev/null")}) {
    EXPECT_EQ(vault::attach(OpenRoot(journal.root), source, source.filename().string()).error(), "path") << source;
  }
  EXPECT_TRUE(fs::is_empty(journal.root / "Вложения"));
}

}  // namespace
