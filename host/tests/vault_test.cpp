/*
 * Checks the vault functions against small journals built on the real file system, down to the
 * exact error texts. The table tests pass each Result through outcome(), which flattens it to ""
 * or its error, so one string comparison covers success and failure alike. Calls that work on a
 * whole journal get an OpenRoot of the temporary folder, while reads of a single file go through
 * the folder descriptor that days() opens. Hashing, UTF-8 checking, uid parsing, error texts and
 * JSON records are tested on values alone, without a disk.
 */
#include "vault.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>

#include "open_root.hpp"
#include "scan.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Matches what outcome() gives for success, so a table can hold it in the same column as the error
// texts.
constexpr const char* ok = "";
// The same UUID as sample, spelled as text: "67E55044" here is 0x67, 0xe5, 0x50, 0x44 there.
// Change both together, or the uid cases fail.
constexpr const char* upper_id = "67E55044-10B1-426F-9247-BB680E5FE0C8";
constexpr Uuid sample = {0x67, 0xe5, 0x50, 0x44, 0x10, 0xb1, 0x42, 0x6f,
                         0x92, 0x47, 0xbb, 0x68, 0x0e, 0x5f, 0xe0, 0xc8};

// What a call answered: "" for success, else its error text.
template <class T>
std::string outcome(const Result<T>& result) {
  // error() is read only on the failure branch; a Result holding a value has none to give.
  return result ? "" : result.error();
}

// Each path has two expected answers because document is stricter than safe. Вложения/photo.png is
// a sound path, so safe accepts it, but it is no .md file directly inside an entry folder, so
// document answers "path". Neither needs the file to exist: Дни/a.md is never created and passes
// both.
TEST(VaultPaths, SafeAndDocumentFollowTheRules) {
  TempFolder journal;
  journal.put("Дни/file.md", "x");
  // One link has a target and the next has none. A check that followed links would take the second
  // for a missing file, which is allowed, so both must be recognised as links themselves.
  fs::create_symlink(journal.root / "Дни/file.md", journal.root / "Дни/ссылка.md");
  fs::create_symlink(journal.root / "nowhere", journal.root / "Дни/битая.md");
  fs::create_directories(journal.root / "Чужое");
  fs::create_directory_symlink(journal.root / "Чужое", journal.root / "Заметки");

  struct Case {
    // A std::string, not a char pointer: one case has a NUL byte in its name, and a pointer would
    // end the path there.
    std::string rel;
    const char* safe;
    const char* document;
  };
  // Where two rules are broken, the expected text also fixes which one is reported. Заметки is a
  // link and is also no .md file: safe answers "link", but document answers "path".
  // Дни/file.md/a.md likewise gets the system error from safe, which meets a file where a folder
  // should be, and "path" from document.
  const Case cases[] = {
      {"Дни/a.md", ok, ok},
      {"Дни/file.md", ok, ok},
      {"Дни/Ёлка и ель.md", ok, ok},
      {"Дни/.md", ok, ok},
      {"Дни/нет/глубже/a.md", ok, "path"},
      {"Дни/a.MD", ok, "path"},
      {"Дни", ok, "path"},
      {"Прочее/a.md", ok, "path"},
      {"Вложения/photo.png", ok, "path"},
      // Shape of the path.
      {"", "path", "path"},
      {"Дни/", "path", "path"},
      {"/Дни/a.md", "path", "path"},
      {"Дни//a.md", "path", "path"},
      {"Дни/../x.md", "path", "path"},
      {"./Дни/a.md", "path", "path"},
      {"Дни/a.md.", "path", "path"},
      {"Дни/a.md ", "path", "path"},
      {"Дни /a.md", "path", "path"},
      // Characters.
      {"Дни/a:b.md", "path", "path"},
      {"Дни/a\\b.md", "path", "path"},
      {"Дни/a*b.md", "path", "path"},
      {"Дни/a?b.md", "path", "path"},
      {"Дни/a\"b.md", "path", "path"},
      {"Дни/a<b.md", "path", "path"},
      {"Дни/a>b.md", "path", "path"},
      {"Дни/a|b.md", "path", "path"},
      {"Дни/a\tb.md", "path", "path"},
      {"Дни/a\x1f.md", "path", "path"},
      {"Дни/ \0.md"s, "path", "path"},
      {"Дни/a\x7f.md", "path", "path"},
      {"Дни/a\u0080.md", "path", "path"},
      {"Дни/a\u009f.md", "path", "path"},
      {"Дни/a\u00a0b.md", ok, ok},
      {"Дни/\xff.md", "path", "path"},
      // Device names.
      {"Дни/aux.md", "path", "path"},
      {"Дни/Con.txt", "path", "path"},
      {"Дни/PRN", "path", "path"},
      {"Дни/nul.tar.md", "path", "path"},
      {"Дни/com1.md", "path", "path"},
      {"Дни/LPT9.md", "path", "path"},
      {"Дни/com0.md", "path", "path"},
      {"aux/a.md", "path", "path"},
      {"Дни/nul .md", "path", "path"},
      {"Дни/nul\u3000.md", "path", "path"},
      {"Дни/ nul.md", ok, ok},
      {"Дни/console.md", ok, ok},
      {"Дни/com10.md", ok, ok},
      {"Дни/comx.md", ok, ok},
      {"Дни/auxiliary.md", ok, ok},
      // What is on disk.
      {"Дни/ссылка.md", "link", "link"},
      {"Дни/битая.md", "link", "link"},
      {"Заметки/a.md", "link", "link"},
      {"Заметки", "link", "path"},
      {"Дни/file.md/a.md", "Not a directory (os error 20)", "path"},
  };
  for (const auto& [rel, safe_error, document_error] : cases) {
    const auto safe = vault::safe(OpenRoot(journal.root), rel);
    EXPECT_EQ(outcome(safe), safe_error) << "safe " << rel;
    if (safe) {
      // The name is the last part of the path alone: Дни/нет/глубже/a.md gives a.md, and Дни gives
      // Дни.
      EXPECT_EQ(safe->name, fs::path(rel).filename().string()) << rel;
    }
    EXPECT_EQ(outcome(vault::document(OpenRoot(journal.root), rel)), document_error) << "document " << rel;
  }
}

// The scan's records grouped by folder, each folder's names sorted: directory order is the
// file system's.
std::map<std::string, std::vector<std::string>> by_folder(const std::vector<vault::File>& files) {
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& file : files) {
    // Cuts at the first slash only, so Дни/глубже/x.md would be filed under Дни as глубже/x.md and
    // a file listed from too deep would show in the comparison. Without a slash, npos + 1 wraps to
    // 0 and the whole path serves as both folder and name.
    const auto slash = file.path.find('/');
    out[file.path.substr(0, slash)].push_back(file.path.substr(slash + 1));
  }
  for (auto& [folder, names] : out) std::ranges::sort(names);
  return out;
}

// Five of the files put here are entries; everything else breaks one rule each and must vanish
// from the list without failing the scan. The comparison is of the complete map, so an extra
// record fails the test as surely as a missing one.
TEST(VaultScan, ListsEntriesAndSkipsEverythingElse) {
  TempFolder journal;
  const std::string day = entry_text(upper_id, "Утро.\n");
  journal.put("Дни/2026-03-02.md", day);
  journal.put("Дни/2026-03-03.md", entry_text(upper_id, ""));
  journal.put("Дни/readme.txt", "not an entry");
  // These bytes are not valid UTF-8. The name does not end in .md, so it must be passed over and
  // not turn into an error or a record.
  journal.put("Дела/\xff\xfe.txt", "not an entry, whatever its name");
  journal.put("Дни/a.MD", "wrong case");
  journal.put("Дни/old.md/inside.md", "a folder named like an entry");
  journal.put("Дни/глубже/2026-01-01.md", "too deep");
  fs::create_symlink(journal.root / "Дни/2026-03-02.md", journal.root / "Дни/x.md");
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here. A scan that
  // opened it that way would hang instead of failing.
  ASSERT_EQ(mkfifo((journal.root / "Дни/pipe.md").c_str(), 0600), 0);
  journal.put("Заметки/.md", "a note without a name");
  journal.put("Цели/g.md", "goal");
  journal.put("Дела/t.md", "task");
  journal.put("Вложения/a.md", "attachment");
  journal.put("История/" + std::string(upper_id) + "/1-a.md", "version");
  journal.put("top.md", "outside the entry folders");

  const auto files = vault::scan(OpenRoot(journal.root));
  ASSERT_TRUE(files) << files.error();
  // The file named just .md counts as an entry, as it does for document above. Вложения, История
  // and the top of the journal contribute nothing, even with .md files in them.
  const std::map<std::string, std::vector<std::string>> expected = {
      {"Дни", {"2026-03-02.md", "2026-03-03.md"}}, {"Дела", {"t.md"}}, {"Заметки", {".md"}}, {"Цели", {"g.md"}}};
  EXPECT_EQ(by_folder(*files), expected);

  // Folders come in their fixed order, whatever the directory order inside them.
  std::vector<std::string> folders;
  for (const auto& file : *files) folders.push_back(file.path.substr(0, file.path.find('/')));
  // Each folder name is projected to its position in entry_folders, and those positions must not
  // decrease. Equal neighbours are fine, since a folder with two entries appears twice in a row.
  EXPECT_TRUE(std::ranges::is_sorted(folders, std::less{}, [](const std::string& folder) {
    return std::ranges::find(vault::entry_folders, folder) - vault::entry_folders.begin();
  }));

  const auto record = std::ranges::find(*files, "Дни/2026-03-02.md"s, &vault::File::path);
  ASSERT_NE(record, files->end());
  // The text is the whole file with its front matter, and the hash covers those same bytes, not
  // the body alone.
  EXPECT_EQ(record->text, day);
  EXPECT_EQ(record->hash, vault::hash(day));
}

// No entry folder is created here, so this also fixes that a missing entry folder counts as an
// empty one and is not an error.
TEST(VaultScan, EmptyJournalHasNoEntries) {
  TempFolder journal;
  const auto files = vault::scan(OpenRoot(journal.root));
  ASSERT_TRUE(files) << files.error();
  EXPECT_TRUE(files->empty());
}

// An odd file is its skip record (odd_files_test.cpp); an entry folder that cannot be listed is
// the listing's failure.
TEST(VaultScan, FailsWholeOnABadFolder) {
  struct Case {
    const char* name;
    // Each case breaks the journal in its own way, so the table carries code to run on a fresh
    // folder and not a list of files.
    std::function<void(const TempFolder&)> setup;
    const char* error;
  };
  const Case cases[] = {
      {"day folder is a link",
       [](const TempFolder& j) {
         j.put("Чужое/a.md", "x");
         // The link leads to a real folder with a readable a.md, so the only thing wrong with Дни
         // is that it is a link.
         fs::create_directory_symlink(j.root / "Чужое", j.root / "Дни");
       },
       "link"},
      {"entry folder is a file", [](const TempFolder& j) { j.put("Недели", "x"); }, "Not a directory (os error 20)"},
  };
  for (const auto& [name, setup, error] : cases) {
    TempFolder journal;
    setup(journal);
    EXPECT_EQ(outcome(vault::scan(OpenRoot(journal.root))), error) << name;
  }
}

// The open folder Дни of a journal, as the save and the history read through it.
os::Fd days(const TempFolder& journal) {
  // The caller must have created Дни first: the result of open is not checked here, and a failed
  // open would hand -1 to the reads. O_DIRECTORY makes open fail if Дни is anything but a folder.
  return os::Fd(open((journal.root / "Дни").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// read takes the open folder, the name inside it and the path the record is to carry. The failing
// cases pass "x" as that path, because no record comes back to hold it.
TEST(VaultRead, ReadsTextOrExplainsWhyNot) {
  TempFolder journal;
  // The s suffix keeps all three bytes; a plain literal would stop at the NUL. NUL is valid UTF-8,
  // so this file must be read in full and not refused.
  const std::string with_nul = "a\0b"s;
  journal.put("Дни/nul.md", with_nul);
  // 0xe9 is é in Latin-1, but in UTF-8 it opens a three-byte sequence, which the end of the file
  // cuts off here.
  journal.put("Дни/latin1.md", "caf\xe9");
  fs::create_directories(journal.root / "Дни/folder.md");
  ASSERT_EQ(mkfifo((journal.root / "Дни/pipe.md").c_str(), 0600), 0);
  fs::create_symlink(journal.root / "Дни/nul.md", journal.root / "Дни/link.md");
  const os::Fd folder = days(journal);

  const auto file = vault::read(folder.get(), "nul.md", "Дни/nul.md");
  ASSERT_TRUE(file) << file.error();
  EXPECT_EQ(file->path, "Дни/nul.md");
  EXPECT_EQ(file->text, with_nul);
  EXPECT_EQ(file->hash, vault::hash(with_nul));

  EXPECT_EQ(outcome(vault::read(folder.get(), "latin1.md", "x")), "stream did not contain valid UTF-8");
  EXPECT_EQ(outcome(vault::read(folder.get(), "none.md", "x")), "No such file or directory (os error 2)");
  EXPECT_EQ(outcome(vault::read(folder.get(), "folder.md", "x")), "Is a directory (os error 21)");
  // A FIFO would block the reader forever.
  EXPECT_EQ(outcome(vault::read(folder.get(), "pipe.md", "x")), "path");
  // Inside the journal a link is never followed, whatever was checked before.
  EXPECT_EQ(outcome(vault::read(folder.get(), "link.md", "x")), "link");

  // A file chosen for import may well be a link.
  fs::create_symlink(journal.root / "Дни/nul.md", journal.root / "import.md");
  // read_chosen takes a full path and follows the link that read refuses. The FIFO below is still
  // refused, so following links does not open the way to every kind of file.
  const auto linked = vault::read_chosen(journal.root / "import.md", "import.md");
  ASSERT_TRUE(linked) << linked.error();
  EXPECT_EQ(linked->text, with_nul);
  EXPECT_EQ(outcome(vault::read_chosen(journal.root / "Дни/pipe.md", "x")), "path");
}

// previous differs from read in two ways: it does not check for UTF-8, so the Latin-1 bytes come
// back unchanged, and a missing file is a success holding nullopt, where read answers os error 2.
// Other failures, such as a folder under that name, remain errors.
TEST(VaultRead, PreviousAnswersBytesOrNothing) {
  TempFolder journal;
  journal.put("Дни/latin1.md", "caf\xe9");
  fs::create_directories(journal.root / "Дни/folder.md");
  const os::Fd folder = days(journal);

  const auto latin1 = vault::previous(folder.get(), "latin1.md");
  ASSERT_TRUE(latin1) << latin1.error();
  EXPECT_EQ(*latin1, "caf\xe9");
  const auto none = vault::previous(folder.get(), "none.md");
  ASSERT_TRUE(none) << none.error();
  EXPECT_EQ(*none, std::nullopt);
  EXPECT_EQ(outcome(vault::previous(folder.get(), "folder.md")), "Is a directory (os error 21)");
}

TEST(VaultRead, ReadsFilesLargerThanOneBuffer) {
  TempFolder journal;
  // 3 * 1024 * 1024 + 7 is 3145735 bytes. The odd 7 leaves a partly filled last piece for any
  // buffer whose size is a larger power of two, so a lost or repeated tail would show.
  const std::string big(3 * 1024 * 1024 + 7, 'z');
  journal.put("Дни/big.md", big);
  // The temporary Fd lives until the end of this full expression, so the descriptor stays open for
  // the whole read.
  const auto file = vault::read(days(journal).get(), "big.md", "Дни/big.md");
  ASSERT_TRUE(file) << file.error();
  EXPECT_EQ(file->text, big);
}

TEST(VaultHash, IsLowerCaseSha256) {
  EXPECT_EQ(vault::hash(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(vault::hash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The input is three bytes long. A hash that stopped at the NUL would give the digest of "a"
  // instead.
  EXPECT_EQ(vault::hash("a\0b"s), "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138");
}

TEST(VaultUtf8, AcceptsOnlyWellFormedText) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  // The bad sequences sit just past the limits. F4 90 80 80 would decode to 0x110000, one above
  // the U+10FFFF accepted earlier, and E0 80 AF spells 0x2F in three bytes where one is enough. In
  // the last case the literal is split after \xff because the letters a to f that follow would
  // otherwise be read as part of the hex escape.
  const Case cases[] = {
      {"", true},
      {"plain ascii text, longer than one word", true},
      {"a\0b"s, true},
      {"Привет, мир", true},
      {"\u20ac \U0001F600 \U0010FFFF", true},
      {"\xc0\x80", false},          // overlong NUL
      {"\xe0\x80\xaf", false},      // overlong slash
      {"\xed\xa0\x80", false},      // surrogate
      {"\xf4\x90\x80\x80", false},  // above U+10FFFF
      {"\xf5\x80\x80\x80", false},
      {"\x80", false},
      {"abc\xd0", false},  // cut off at the end
      {"\xe2\x82", false},
      {"\xe2\x28\xa1", false},
      {"01234567\xff"
       "abcdefgh",
       false},  // a bad byte right after a run of plain words
  };
  for (const auto& [bytes, valid] : cases) EXPECT_EQ(vault::valid_utf8(bytes), valid) << testing::PrintToString(bytes);
}

TEST(VaultUid, ReadsTheFirstUidLine) {
  // Opens the front matter but does not close it, so each case decides what follows and where the
  // closing line stands.
  const std::string head = "---\nlumethday: 1\n";
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  // Two errors are kept apart: "format" means the front matter itself is not accepted, because its
  // marker or closing line is missing or wrong, and "uid" means it is fine but yields no usable
  // id. The search ends at the closing line and takes the first line that begins with uid:, so an
  // indented one does not count. The CR LF case is written out in full because head has plain LF.
  const Case cases[] = {
      {"quoted", head + "title: \"x\"\nuid: \"" + upper_id + "\"\n---\nbody", ok},
      {"bare", head + "uid: " + upper_id + "\n---\n", ok},
      {"lower case", head + "uid: 67e55044-10b1-426f-9247-bb680e5fe0c8\n---\n", ok},
      {"spaces around", head + "uid:   \"" + upper_id + "\"  \t\n---\n", ok},
      {"CR LF", "---\r\nlumethday: 1\r\ntitle: \"x\"\r\nuid: \"" + std::string(upper_id) + "\"\r\n---\r\nbody\r\n", ok},
      {"32 hex digits", head + "uid: 67e5504410b1426f9247bb680e5fe0c8\n---\n", ok},
      {"braces", head + "uid: \"{67e55044-10b1-426f-9247-bb680e5fe0c8}\"\n---\n", ok},
      {"URN", head + "uid: urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8\n---\n", ok},
      {"first line wins", head + "uid: " + upper_id + "\nuid: nonsense\n---\n", ok},
      {"later line is body", head + "uid: " + upper_id + "\n---\nuid: nonsense\n", ok},
      {"indented line", head + " uid: " + upper_id + "\n---\n", "uid"},
      {"empty value", head + "uid:\n---\n", "uid"},
      {"quotes only", head + "uid: \"\"\n---\n", "uid"},
      {"not a UUID", head + "uid: \"67E55044-10B1-426F-9247\"\n---\n", "uid"},
      {"space inside quotes", head + "uid: \" " + upper_id + "\"\n---\n", "uid"},
      {"no uid line", head + "title: \"x\"\n---\n", "uid"},
      {"empty front matter, uid in body", head + "---\nuid: " + upper_id + "\n---\n", "uid"},
      {"no marker", "---\ntitle: \"x\"\nuid: " + std::string(upper_id) + "\n---\n", "format"},
      {"other marker value", "---\nlumethday: 2\nuid: " + std::string(upper_id) + "\n---\n", "format"},
      {"byte-order mark", "\xef\xbb\xbf" + head + "uid: " + upper_id + "\n---\n", "format"},
      {"no closing line", head + "uid: " + upper_id + "\n", "format"},
      {"closing line without LF", head + "uid: " + upper_id + "\n---", "format"},
      {"empty", "", "format"},
  };
  for (const auto& [name, text, error] : cases) {
    const auto id = vault::uid(text);
    EXPECT_EQ(outcome(id), error) << name;
    if (id) {
      // Every accepted spelling, whether upper or lower case, bare, braced or URN, must give the
      // same sixteen bytes.
      EXPECT_EQ(*id, sample) << name;
    }
  }
}

TEST(VaultErr, SystemErrorsCarryTheirNumber) {
  // The three calls cover a bare errno value, a code of the system category and one of the generic
  // category; all must give the same form of text.
  EXPECT_EQ(vault::err(ENOENT), "No such file or directory (os error 2)");
  EXPECT_EQ(vault::err(std::error_code(EACCES, std::system_category())), "Permission denied (os error 13)");
  EXPECT_EQ(vault::err(std::make_error_code(std::errc::is_a_directory)), "Is a directory (os error 21)");
}

TEST(VaultJson, FileRecordsFromThePage) {
  struct Case {
    const char* json;
    const char* error;
  };
  // A missing hash and a null one mean the same, nullopt. A null text is not treated as missing:
  // it is a value of the wrong type and gets the other message.
  const Case cases[] = {
      {R"({"path":"Дни/a.md","text":"x"})", ok},
      {R"({"path":"Дни/a.md","text":"x","hash":null})", ok},
      {R"(["Дни/a.md","x"])", "invalid file record: expected an object"},
      {R"({"text":"x"})", "missing field `path`"},
      {R"({"path":"Дни/a.md"})", "missing field `text`"},
      {R"({"path":1,"text":"x"})", "invalid type of `path`: expected a string"},
      {R"({"path":"Дни/a.md","text":null})", "invalid type of `text`: expected a string"},
      {R"({"path":"Дни/a.md","text":"x","hash":5})", "invalid type of `hash`: expected a string or null"},
  };
  for (const auto& [json, error] : cases) {
    // The table holds only well-formed JSON, since parse throws on anything else; what is tested
    // is the shape of the record.
    const auto file = vault::file_from_json(nlohmann::ordered_json::parse(json));
    EXPECT_EQ(outcome(file), error) << json;
    if (file) {
      EXPECT_EQ(file->hash, std::nullopt) << json;
    }
  }
}

// A sparse file of size bytes: as large as wanted, taking no room on the disk.
void sparse(const fs::path& path, off_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // ASSERT macros return from this function only and need it to return void. A failure here marks
  // the test as failed, but the caller carries on.
  ASSERT_GE(fd, 0);
  // The grown part reads as zero bytes, which are valid UTF-8, so the file of exactly the cap can
  // pass the text check.
  ASSERT_EQ(ftruncate(fd, size), 0);
  close(fd);
}

// One stray huge file is refused on its own, by every way an entry is read, before memory is
// taken for it; a file exactly at the cap is still read.
TEST(VaultRead, RefusesFilesAboveTheCap) {
  const std::string too_large = "File too large (os error 27)";
  struct Case {
    const char* name;
    off_t size;
    const char* error;
  };
  // The last two cases pin the limit from both sides: the cap itself is read, one byte more is
  // refused. The terabyte is shifted as off_t because 40 places would overflow an int.
  const Case cases[] = {
      {"a terabyte", off_t{1} << 40, too_large.c_str()},
      {"one byte above the cap", static_cast<off_t>(vault::max_entry_bytes) + 1, too_large.c_str()},
      {"exactly the cap", static_cast<off_t>(vault::max_entry_bytes), ok},
  };
  for (const auto& [name, size, error] : cases) {
    SCOPED_TRACE(name);
    TempFolder journal;
    fs::create_directories(journal.root / "Дни");
    sparse(journal.root / "Дни/huge.md", size);
    const OpenRoot root(journal.root);
    // A listing answers it as its skip record.
    const auto listed = vault::scan(root);
    ASSERT_TRUE(listed) << listed.error();
    ASSERT_EQ(listed->size(), 1u);
    // *error is the first character of the expected text, NUL for ok, so this asks for a skip of
    // "size" exactly in the failing cases. The file is still listed then: it is neither dropped
    // nor does it fail the scan.
    EXPECT_EQ(listed->front().skip, *error ? std::optional<std::string>("size") : std::nullopt);
    EXPECT_EQ(outcome(vault::read_entry(root, "Дни/huge.md")), error);
    const os::Fd folder = days(journal);
    EXPECT_EQ(outcome(vault::read(folder.get(), "huge.md", "Дни/huge.md")), error);
    EXPECT_EQ(outcome(vault::previous(folder.get(), "huge.md")), error);
  }
}

}  // namespace
