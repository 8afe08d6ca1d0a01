// Keeping a text beside an entry: the page's text after a conflict (keep) and a sync tool's
// conflict copy (settle).
#include "keep.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "disk_snapshot.hpp"
#include "open_root.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* entry_id = "3f2b8c1e-5d4a-4e6f-9a7b-1c2d3e4f5a6b";
// The same UUID as entry_id in capitals, the form that names the entry's folder under История,
// while the entry's own text carries the small-letter form.
constexpr const char* upper_id = "3F2B8C1E-5D4A-4E6F-9A7B-1C2D3E4F5A6B";
constexpr const char* other_id = "a1b2c3d4-e5f6-4789-8abc-def012345678";
constexpr const char* day = "Дни/2027-01-03.md";
constexpr const char* syncthing_copy = "Дни/2027-01-03.sync-conflict-20270103-012321-TMPJSSE.md";
const std::string on_disk = entry_text(entry_id, "текст на диске\n");
const std::string typed = entry_text(entry_id, "текст, набранный в окне\n");

// Success becomes the empty string, so one comparison covers both outcomes and a failed check
// prints the error.
std::string outcome(const Result<void>& result) { return result ? "" : result.error(); }

// The texts of the entry's versions, in name order, newest first.
std::vector<std::string> versions(const TempFolder& journal) {
  std::vector<std::pair<std::string, std::string>> named;
  const fs::path folder = journal.root / "История" / upper_id;
  // The folder is missing until a first version is kept, and directory_iterator would throw on it.
  if (!fs::exists(folder)) return {};
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    named.emplace_back(name, journal.get("История/" + std::string(upper_id) + "/" + name));
  }
  // Names start with a time in milliseconds of equal digit count, so descending name order is also
  // newest first.
  std::ranges::sort(named, std::ranges::greater{});
  std::vector<std::string> texts;
  for (auto& [name, text] : named) texts.push_back(std::move(text));
  return texts;
}

TEST(Keep, KeepsTheTextOnceAndLeavesTheEntry) {
  TempFolder journal;
  journal.put(day, on_disk);
  const std::string earlier = entry_text(entry_id, "kept long ago\n");
  // The old time in this name puts the version behind the one that keep is about to make, which
  // gives the order typed, earlier.
  journal.put("История/" + std::string(upper_id) + "/1700000000000-0b9e2f7c-0000-4000-8000-000000000000.md", earlier);
  const OpenRoot root(journal.root);

  // The second round finds the text among the versions already and must succeed without adding
  // another.
  for (int round = 0; round < 2; ++round) EXPECT_EQ(outcome(vault::keep(root, day, typed)), "") << round;
  EXPECT_EQ(versions(journal), (std::vector<std::string>{typed, earlier})) << "kept once";
  // What the entry holds, or a version holds, is kept already.
  const Snapshot before = snapshot(journal.root);
  EXPECT_EQ(outcome(vault::keep(root, day, on_disk)), "");
  EXPECT_EQ(outcome(vault::keep(root, day, earlier)), "");
  EXPECT_EQ(snapshot(journal.root), before);
  EXPECT_EQ(journal.get(day), on_disk);
  EXPECT_EQ(temp_files(journal.root), std::vector<std::string>{});
}

// Each case changes one thing about the path, the text or the entry on disk, and expects both its
// own error and an untouched folder.
TEST(Keep, RefusalsWriteNothing) {
  struct Case {
    const char* name;
    std::function<void(const TempFolder&)> setup;
    const char* rel;
    std::string text;
    const char* error;
  };
  const auto with_entry = [](const TempFolder& j) { j.put(day, on_disk); };
  // Sized so that typed + huge is exactly max_entry_bytes + 1. The front matter of typed stays at
  // the start, so size is the only ground for refusing it.
  const std::string huge = std::string(vault::max_entry_bytes + 1 - typed.size(), 'x');
  // The uid error covers three situations: a uid in the text that is no UUID, one that belongs to
  // another entry, and an entry on disk that has none to compare with. The link case points at a
  // file in the same folder, so a link is refused even when its target lies inside the journal.
  const Case cases[] = {
      {"not in an entry folder", with_entry, "Вложения/2027-01-03.md", typed, "path"},
      {"leaving the folder", with_entry, "Дни/../2027-01-03.md", typed, "path"},
      {"no such entry", [](const TempFolder&) {}, day, typed, "No such file or directory (os error 2)"},
      {"above the cap", with_entry, day, typed + huge, "File too large (os error 27)"},
      {"text without front matter", with_entry, day, "just words\n", "format"},
      {"text with a bad uid", with_entry, day, entry_text("12345", "x\n"), "uid"},
      {"text of another entry", with_entry, day, entry_text(other_id, "x\n"), "uid"},
      {"entry on disk without a uid", [](const TempFolder& j) { j.put(day, "---\nlumethday: 1\n---\n"); }, day, typed,
       "uid"},
      {"entry is a link",
       [](const TempFolder& j) {
         j.put("Дни/real.md", on_disk);
         fs::create_symlink("real.md", j.root / day);
       },
       day, typed, "link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder journal;
    c.setup(journal);
    // Taken after the setup, so that only what keep itself does can make a difference.
    const Snapshot before = snapshot(journal.root);
    EXPECT_EQ(outcome(vault::keep(OpenRoot(journal.root), c.rel, c.text)), c.error);
    EXPECT_EQ(snapshot(journal.root), before);
  }
}

TEST(Settle, KeepsTheCopyInTheEntrysHistory) {
  struct Case {
    const char* name;
    const char* copy;
    std::string text;
    bool remove;
    std::vector<std::string> kept;
  };
  const std::string theirs = entry_text(entry_id, "текст с другого компьютера\n");
  const std::string other_day = entry_text(other_id, "тот же день, начатый на ноутбуке\n");
  // A copy qualifies by either sign: the second case carries another entry's uid but is named as a
  // conflict copy, and the third has an ordinary name but the entry's uid. The last case has
  // nothing to keep, because the entry holds the same text, yet the copy is still removed.
  const Case cases[] = {
      {"a Syncthing copy, removed", syncthing_copy, theirs, true, {theirs}},
      {"a copy of the same day by another computer", syncthing_copy, other_day, true, {other_day}},
      {"matched by uid alone, left in place", "Дни/копия дня.md", theirs, false, {theirs}},
      {"a Nextcloud copy", "Дни/2027-01-03 (conflicted copy 2027-01-03 101010).md", theirs, true, {theirs}},
      {"the entry's own text", syncthing_copy, on_disk, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder journal;
    journal.put(day, on_disk);
    journal.put(c.copy, c.text);
    const OpenRoot root(journal.root);
    // A removed copy can't be settled again, as it would be reported missing. One left in place is
    // settled twice, and the second round must not keep its text again.
    for (int round = 0; round < (c.remove ? 1 : 2); ++round) {
      EXPECT_EQ(outcome(vault::settle(root, day, c.copy, c.remove)), "") << round;
    }
    EXPECT_EQ(versions(journal), c.kept) << "kept once";
    EXPECT_EQ(fs::exists(journal.root / c.copy), !c.remove);
    EXPECT_EQ(journal.get(day), on_disk);
    EXPECT_EQ(temp_files(journal.root), std::vector<std::string>{});
  }
}

TEST(Settle, RefusalsWriteAndRemoveNothing) {
  struct Case {
    const char* name;
    std::function<void(const TempFolder&)> setup;
    const char* copy;
    const char* error;
  };
  const std::string theirs = entry_text(entry_id, "текст с другого компьютера\n");
  // The returned lambda runs after copy_at has ended, so it holds its own copies of rel and
  // theirs. These files carry the entry's uid, which leaves their path as the reason for refusal.
  const auto copy_at = [theirs](std::string rel) { return [rel, theirs](const TempFolder& j) { j.put(rel, theirs); }; };
  const Case cases[] = {
      {"the entry itself", [](const TempFolder&) {}, day, "path"},
      {"in another entry folder", copy_at("Заметки/2027-01-03.md"), "Заметки/2027-01-03.md", "path"},
      {"not an entry path", copy_at("Дни/2027-01-03.txt"), "Дни/2027-01-03.txt", "path"},
      {"another entry, by name and uid",
       [](const TempFolder& j) { j.put("Дни/2027-01-04.md", entry_text(other_id, "")); }, "Дни/2027-01-04.md", "path"},
      {"no uid, and not named as a copy", [](const TempFolder& j) { j.put("Дни/заметки.md", "просто текст\n"); },
       "Дни/заметки.md", "path"},
      {"no such copy", [](const TempFolder&) {}, syncthing_copy, "No such file or directory (os error 2)"},
      {"a copy that is not UTF-8", [](const TempFolder& j) { j.put(syncthing_copy, "caf\xe9"); }, syncthing_copy,
       "stream did not contain valid UTF-8"},
      {"a link named as a copy",
       [theirs](const TempFolder& j) {
         j.put("elsewhere.md", theirs);
         fs::create_symlink(j.root / "elsewhere.md", j.root / syncthing_copy);
       },
       syncthing_copy, "link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder journal;
    journal.put(day, on_disk);
    c.setup(journal);
    const Snapshot before = snapshot(journal.root);
    // Removal is asked for in every case, so a copy deleted before the refusal would show up in
    // the snapshot.
    EXPECT_EQ(outcome(vault::settle(OpenRoot(journal.root), day, c.copy, true)), c.error);
    EXPECT_EQ(snapshot(journal.root), before);
  }
  // Here the copy exists and the entry doesn't. The error reads the same as for a missing copy, so
  // the check that follows confirms that the only text of that day is still on disk.
  TempFolder journal;
  journal.put(syncthing_copy, theirs);
  EXPECT_EQ(outcome(vault::settle(OpenRoot(journal.root), day, syncthing_copy, true)),
            "No such file or directory (os error 2)")
      << "no entry to keep it beside";
  EXPECT_TRUE(fs::exists(journal.root / syncthing_copy));
}

}  // namespace
