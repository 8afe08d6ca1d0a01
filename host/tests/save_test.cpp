/*
 * Runs vault::write against real temporary journals and compares the answer and the disk with what
 * a save promises. A record carries a path, the new text and the hash of the text last read, or no
 * hash for a file meant to be new. The refusal tests expect an error and an untouched journal,
 * even when other records in the batch are good. The version tests expect the new text in place
 * and the replaced one under История, in a folder named by the entry's id. Each test or table case
 * builds its own TempFolder, so no journal is shared.
 */
#include "save.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <regex>

#include "disk_snapshot.hpp"
#include "open_root.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using vault::File;

// All three are in lower case, while history folders use upper case. The tests below spell the
// upper-case form of first_id out as a literal, so changing this id means changing those literals
// too.
constexpr const char* first_id = "3f2b8c1e-5d4a-4e6f-9a7b-1c2d3e4f5a6b";
constexpr const char* other_id = "a1b2c3d4-e5f6-4789-8abc-def012345678";
constexpr const char* third_id = "0c9d8e7f-6a5b-4c3d-8e2f-1a0b9c8d7e6f";

// The expectation is not fatal: after a refusal the test goes on with an empty list. Callers that
// index the answer therefore assert its size first. The error is read only when the expectation
// fails, since gtest skips the streamed message otherwise.
std::vector<File> stored_or_fail(const Result<std::vector<File>>& result) {
  EXPECT_TRUE(result) << result.error();
  return result ? *result : std::vector<File>{};
}

// The version files of one entry, newest first as their names sort.
std::vector<std::pair<std::string, std::string>> versions(const TempFolder& journal, const std::string& upper_id) {
  std::vector<std::pair<std::string, std::string>> out;
  const fs::path folder = journal.root / "История" / upper_id;
  // A directory_iterator throws on a missing folder, so an entry without history answers an empty
  // list here.
  if (!fs::exists(folder)) return out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    out.emplace_back(name, journal.get("История/" + upper_id + "/" + name));
  }
  // Pairs compare by name first, and names within one folder are unique, so the text never
  // decides. The comparison is by character: 1700000000002-… comes before 1700000000001-…, but
  // numbers of unequal length would not sort by value.
  std::ranges::sort(out, std::ranges::greater{});
  return out;
}

// A table of bad second records, each paired with the same good first one. The whole journal is
// compared before and after, so a stored first record, a new folder or a leftover temporary file
// fails the case.
TEST(SaveRefusal, NothingOfTheBatchIsWritten) {
  const std::string first = entry_text(first_id, "first\n");
  const std::string other = entry_text(other_id, "other\n");
  // The setup runs after first.md is in place and shapes the disk so that the bad record meets the
  // expected error.
  struct Case {
    const char* name;
    std::function<void(const TempFolder&)> setup;
    File bad;
    std::string error;
  };
  // Where a case is about the file on disk rather than a stale hash, the record carries that
  // file's true hash. Otherwise the answer would be a conflict and the later check would not be
  // reached: third_id with the hash of other gets as far as "uid".
  const Case cases[] = {
      {"stale hash",
       [&](auto& j) { j.put("Дни/b.md", other); },
       {"Дни/b.md", entry_text(other_id, "edited\n"), vault::hash(entry_text(other_id, "seen earlier\n"))},
       "conflict Дни/b.md"},
      {"new file that exists",
       [&](auto& j) { j.put("Дни/b.md", other); },
       {"Дни/b.md", entry_text(other_id, "edited\n"), std::nullopt},
       "conflict Дни/b.md"},
      {"file vanished since it was read",
       [](auto&) {},
       {"Дни/b.md", entry_text(other_id, "edited\n"), vault::hash(other)},
       "conflict Дни/b.md"},
      {"same path twice",
       [](auto&) {},
       {"Дни/first.md", entry_text(first_id, "again\n"), vault::hash(first)},
       "conflict Дни/first.md"},
      {"file on disk belongs to another entry",
       [&](auto& j) { j.put("Дни/b.md", other); },
       {"Дни/b.md", entry_text(third_id, "edited\n"), vault::hash(other)},
       "uid"},
      {"file on disk is not UTF-8",
       [](auto& j) { j.put("Дни/b.md", entry_text(other_id, "caf\xe9\n")); },
       {"Дни/b.md", entry_text(other_id, "café\n"), vault::hash(entry_text(other_id, "caf\xe9\n"))},
       "utf8"},
      {"file on disk has no marker",
       [](auto& j) { j.put("Дни/b.md", "a note from another editor\n"); },
       {"Дни/b.md", entry_text(other_id, "edited\n"), vault::hash("a note from another editor\n")},
       "format"},
      {"file on disk has no uid",
       [](auto& j) { j.put("Дни/b.md", "---\nlumethday: 1\n---\nbody\n"); },
       {"Дни/b.md", entry_text(other_id, "edited\n"), vault::hash("---\nlumethday: 1\n---\nbody\n")},
       "uid"},
      {"new text without marker", [](auto&) {}, {"Дни/b.md", "plain words\n", std::nullopt}, "format"},
      {"new text with a bad uid", [](auto&) {}, {"Дни/b.md", entry_text("12345", "x\n"), std::nullopt}, "uid"},
      // A text no later read would take: refused in the reader's words.
      {"text one byte above the cap",
       [](auto&) {},
       {"Дни/b.md",
        entry_text(other_id, std::string(vault::max_entry_bytes + 1 - entry_text(other_id, "").size(), 'x')),
        std::nullopt},
       "File too large (os error 27)"},
      {"path leaving the folder", [](auto&) {}, {"Дни/../b.md", other, std::nullopt}, "path"},
      {"path outside the entry folders", [](auto&) {}, {"Вложения/b.md", other, std::nullopt}, "path"},
      {"entry folder is a link",
       [](auto& j) {
         // The link's target is relative, so it resolves from the journal root, where the folder
         // really exists. The refusal is then about the link itself and not about a dangling one.
         fs::create_directory(j.root / "elsewhere");
         fs::create_directory_symlink("elsewhere", j.root / "Недели");
       },
       {"Недели/b.md", other, std::nullopt},
       "link"},
      {"entry path is a folder",
       [](auto& j) { fs::create_directories(j.root / "Дни" / "b.md"); },
       {"Дни/b.md", other, std::nullopt},
       "Is a directory (os error 21)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder journal;
    journal.put("Дни/first.md", first);
    c.setup(journal);
    // Taken after the setup, so the files a case puts there itself count as the state to preserve.
    const Snapshot before = snapshot(journal.root);
    // The first record alone would be stored; the refusal of the second must stop both.
    const std::vector<File> batch = {{"Дни/first.md", entry_text(first_id, "first, edited\n"), vault::hash(first)},
                                     c.bad};

    const auto result = vault::write(OpenRoot(journal.root), batch);

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), c.error);
    EXPECT_EQ(snapshot(journal.root), before);
  }
}

TEST(SaveVersions, EachReplacementKeepsTheOldTextNewestFirst) {
  TempFolder journal;
  const std::string v1 = entry_text(first_id, "утро\n");
  const std::string v2 = entry_text(first_id, "утро, день\n");
  const std::string v3 = entry_text(first_id, "утро, день, вечер\n");
  journal.put("Дни/2026-03-02.md", v1);

  // Each save must name the hash of the text the one before left in place: v1 for the first, v2
  // for the second. A hash of v1 in the second save would be a conflict.
  const auto second =
      stored_or_fail(vault::write(OpenRoot(journal.root), {{"Дни/2026-03-02.md", v2, vault::hash(v1)}}));
  const auto third = stored_or_fail(vault::write(OpenRoot(journal.root), {{"Дни/2026-03-02.md", v3, vault::hash(v2)}}));

  ASSERT_EQ(second.size(), 1u);
  ASSERT_EQ(third.size(), 1u);
  EXPECT_EQ(second[0].hash, vault::hash(v2));
  EXPECT_EQ(third[0].path, "Дни/2026-03-02.md");
  EXPECT_EQ(third[0].text, v3);
  EXPECT_EQ(third[0].hash, vault::hash(v3));
  EXPECT_EQ(journal.get("Дни/2026-03-02.md"), v3);
  // Lower case in the entry, upper case in the folder name.
  const auto kept = versions(journal, "3F2B8C1E-5D4A-4E6F-9A7B-1C2D3E4F5A6B");
  // Two replacements leave two versions. v3 is only the entry itself, because a text enters the
  // history when it is replaced, not when it is saved.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].second, v2);
  EXPECT_EQ(kept[1].second, v1);
  // A number, then a random id in lower case: the fixed 4 is the UUID version, and the digit from
  // 8, 9, a or b marks its variant.
  const std::regex name("[0-9]+-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.md");
  for (const auto& [file, text] : kept) EXPECT_TRUE(std::regex_match(file, name)) << file;
  EXPECT_EQ(temp_files(journal.root), std::vector<std::string>{});
}

TEST(SaveVersions, UnchangedTextTouchesNothing) {
  TempFolder journal;
  const std::string text = entry_text(first_id, "unchanged\n");
  journal.put("Дни/a.md", text);
  const fs::path file = journal.root / "Дни" / "a.md";
  // Access and modification time, both set far in the past. The snapshot holds only names and
  // bytes, so rewriting the same text would escape it; the modification time, checked at the end,
  // would give it away.
  const timespec long_ago[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), long_ago, 0), 0);
  const Snapshot before = snapshot(journal.root);

  const auto stored = stored_or_fail(vault::write(OpenRoot(journal.root), {{"Дни/a.md", text, vault::hash(text)}}));

  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].hash, vault::hash(text));
  EXPECT_EQ(snapshot(journal.root), before);
  struct stat info;
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mtim.tv_sec, 1'000'000'000);
}

TEST(SaveVersions, StoredEntriesAreOwnerOnly) {
  TempFolder journal;
  const std::string old_text = entry_text(first_id, "shared\n");
  journal.put("Дни/a.md", old_text);
  // Set explicitly because the umask does not apply to a chmod. The old entry is now open to
  // everyone, so a save that copied its mode to the new file or to the version would fail the
  // check for 0600.
  fs::permissions(journal.root / "Дни" / "a.md", fs::perms(0666));

  stored_or_fail(
      vault::write(OpenRoot(journal.root), {{"Дни/a.md", entry_text(first_id, "private\n"), vault::hash(old_text)},
                                            {"Дела/new.md", entry_text(other_id, "new\n"), std::nullopt}}));

  const auto kept = versions(journal, "3F2B8C1E-5D4A-4E6F-9A7B-1C2D3E4F5A6B");
  ASSERT_EQ(kept.size(), 1u);
  // The version is as private as the entry it came from.
  for (const std::string& rel : std::vector<std::string>{
           "Дни/a.md", "Дела/new.md", "История/3F2B8C1E-5D4A-4E6F-9A7B-1C2D3E4F5A6B/" + kept[0].first}) {
    EXPECT_EQ(fs::status(journal.root / rel).permissions(), fs::perms(0600)) << rel;
  }
}

TEST(SaveVersions, FirstSaveCreatesFoldersOnDemand) {
  TempFolder journal;
  const std::string anchor = entry_text(first_id, "anchor\n");
  const std::string goal = entry_text(other_id, "goal\n");

  const auto stored = stored_or_fail(vault::write(
      OpenRoot(journal.root), {{"Сезоны/Начало.md", anchor, std::nullopt}, {"Цели/Бег.md", goal, std::nullopt}}));

  // The answer follows the order of the batch, one record for each file, which is why the checks
  // below go by index.
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].path, "Сезоны/Начало.md");
  EXPECT_EQ(stored[0].hash, vault::hash(anchor));
  EXPECT_EQ(stored[1].path, "Цели/Бег.md");
  EXPECT_EQ(stored[1].hash, vault::hash(goal));
  // New entries replace nothing, so they keep no version.
  EXPECT_EQ(snapshot(journal.root),
            (Snapshot{{"Сезоны/", ""}, {"Сезоны/Начало.md", anchor}, {"Цели/", ""}, {"Цели/Бег.md", goal}}));
}

// The old text has the id in braces and upper case, the new one has no hyphens and is in lower
// case, yet both are the same 128 bits. Compared as strings they would be refused with "uid".
TEST(SaveVersions, EntryIdIsComparedAsValue) {
  TempFolder journal;
  const std::string old_text = entry_text("{3F2B8C1E-5D4A-4E6F-9A7B-1C2D3E4F5A6B}", "braced\n");
  const std::string new_text = entry_text("3f2b8c1e5d4a4e6f9a7b1c2d3e4f5a6b", "plain\n");
  journal.put("Заметки/n.md", old_text);

  stored_or_fail(vault::write(OpenRoot(journal.root), {{"Заметки/n.md", new_text, vault::hash(old_text)}}));

  EXPECT_EQ(journal.get("Заметки/n.md"), new_text);
  const auto kept = versions(journal, "3F2B8C1E-5D4A-4E6F-9A7B-1C2D3E4F5A6B");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].second, old_text);
}

// Wall clock time, because the test compares it with the number at the start of a version's name.
std::uint64_t now_ms() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

// Names in the history folder that are not this program's versions, or that a clock once far
// ahead left behind, never decide the name of the next version: it has the same 13 digits as
// the others, sorts first among them and carries the time of the save.
TEST(SaveVersions, NamesStayInOrderWhateverElseIsInTheFolder) {
  const std::string upper = "3F2B8C1E-5D4A-4E6F-9A7B-1C2D3E4F5A6B";
  // One day is 86,400,000 ms. The sum still has 13 digits, so this stray sorts above any version
  // made now, and a name chosen as the highest one plus one would land a day ahead.
  const std::string future = std::to_string(now_ms() + 86'400'000) + "-0f1e2d3c-4b5a-4968-8776-655443322110.md";
  struct Case {
    const char* name;
    std::string stray;
  };
  // The first stray has 14 digits. The second is 2^64 - 1, where adding one in 64 bits wraps round
  // to 0.
  const Case cases[] = {
      {"a longer number", "99999999999999-stray.md"},
      {"the largest 64-bit number", "18446744073709551615-x.md"},
      {"a version from a clock a day ahead", future},
  };
  for (const auto& [name, stray] : cases) {
    SCOPED_TRACE(name);
    TempFolder journal;
    const std::string v1 = entry_text(first_id, "one\n");
    const std::string v2 = entry_text(first_id, "two\n");
    journal.put("Дни/a.md", v1);
    journal.put("История/" + upper + "/" + stray, "stray\n");
    // The two clock readings enclose the save, so the time in the version's name can be checked
    // against both.
    const std::uint64_t before = now_ms();
    stored_or_fail(vault::write(OpenRoot(journal.root), {{"Дни/a.md", v2, vault::hash(v1)}}));
    const std::uint64_t after = now_ms();

    std::string made;
    for (const auto& [file, text] : versions(journal, upper)) {
      if (file != stray) made = file;
    }
    // 13 digits, a hyphen, 36 characters of id and ".md" make 53. As a fatal check it also keeps
    // substr and stoull below from working on an empty name when no version was made.
    ASSERT_EQ(made.size(), 13u + 1 + 36 + 3) << made;
    const std::uint64_t stamp = std::stoull(made.substr(0, 13));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after + 10) << "at most a few milliseconds ahead of the clock";
    EXPECT_EQ(journal.get("История/" + upper + "/" + made), v1);

    // Two more saves within moments: each sorts above the last.
    const std::string v3 = entry_text(first_id, "three\n");
    stored_or_fail(vault::write(OpenRoot(journal.root), {{"Дни/a.md", v3, vault::hash(v2)}}));
    std::vector<std::string> ours;
    for (const auto& [file, text] : versions(journal, upper)) {
      if (file != stray) ours.push_back(text);
    }
    // Both saves can fall within one millisecond. Equal numbers would leave the order to the
    // random ids behind them, so the second name must carry a higher number than the first.
    EXPECT_EQ(ours, (std::vector<std::string>{v2, v1}));
  }
}

// The duplicate check of a large batch still finds a path given twice, far apart.
TEST(SaveRefusal, FindsADuplicateInALargeBatch) {
  TempFolder journal;
  std::vector<File> batch;
  // Every record has its own path and its own random id, so the copy added after the loop is the
  // only thing wrong with the batch.
  for (int i = 0; i < 20'000; ++i) {
    batch.push_back(
        {"Дела/" + std::to_string(i) + ".md", entry_text(uuid_lower(random_uuid()), "task\n"), std::nullopt});
  }
  batch.push_back(batch.front());
  const auto result = vault::write(OpenRoot(journal.root), batch);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "conflict Дела/0.md");
  // Not even the folder may exist: the duplicate has to be found before the first of the 20,000
  // records reaches the disk.
  EXPECT_FALSE(fs::exists(journal.root / "Дела"));
}

// An editor rewriting a file in place can be caught half way: that is a change since the page
// read it, whatever else is wrong with the half-written text.
TEST(SaveRefusal, AHalfWrittenFileIsAConflict) {
  const std::string seen = entry_text(first_id, "день, полный слов\n");
  // The last cut drops 6 bytes: the line end, two letters of two bytes each, and the second byte
  // of the letter before them. What remains is not valid UTF-8. With a matching hash such files
  // would be refused as "format" or "utf8"; here the hash differs, and the conflict must win.
  const std::string cuts[] = {
      "",                               // truncated, nothing written yet
      seen.substr(0, 20),               // inside the front matter, before the uid line ends
      seen.substr(0, seen.size() - 6),  // inside a two-byte letter
  };
  for (const auto& cut : cuts) {
    TempFolder journal;
    journal.put("Дни/a.md", cut);
    const auto result =
        vault::write(OpenRoot(journal.root), {{"Дни/a.md", entry_text(first_id, "edited\n"), vault::hash(seen)}});
    ASSERT_FALSE(result) << cut.size();
    EXPECT_EQ(result.error(), "conflict Дни/a.md") << cut.size();
    // The half-written file stays as the editor left it, so the editor can finish its own write.
    EXPECT_EQ(journal.get("Дни/a.md"), cut);
  }
}

}  // namespace
