/*
 * Runs a table of watcher events through host::journal_change and compares each result with the
 * paths expected for the page. Three outcomes are told apart: a list of paths relative to the
 * root, an empty list that asks for a full reload, and no value when the event concerns no entry.
 * The events are built in memory, and the test creates no folders or files.
 */
#include "changes.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

const fs::path kRoot = "/home/user/Journal";
// As an expected value this is an optional that holds an empty list, which does not equal
// std::nullopt; swapping the two would turn a reload into silence.
const Paths kReload = {};

struct Case {
  const char* name;
  host::WatchEvent event;
  std::optional<Paths> expected;  // nothing: no event; empty: reload everything
};

host::WatchEvent paths(std::initializer_list<fs::path> list) { return {.error = false, .paths = list}; }

TEST(JournalChange, FiltersNotificationsToEntryPaths) {
  // Mixed events fix which rule wins: one path outside the root discards the entries collected
  // before it, while a name that is not UTF-8 is dropped alone and Дела/b.md beside it is still
  // reported.
  const std::vector<Case> cases = {
      {"an entry edit", paths({kRoot / "Дни/2025-03-14.md"}), Paths{"Дни/2025-03-14.md"}},
      {"a save renames its temporary file", paths({kRoot / "Дни/.tmpabc123", kRoot / "Дни/2025-03-14.md"}),
       Paths{"Дни/2025-03-14.md"}},
      {"duplicates kept, in order", paths({kRoot / "Дела/b.md", kRoot / "Дни/a.md", kRoot / "Дела/b.md"}),
       Paths{"Дела/b.md", "Дни/a.md", "Дела/b.md"}},
      {"an entry folder itself", paths({kRoot / "Заметки"}), kReload},
      {"an entry folder after an entry", paths({kRoot / "Дни/a.md", kRoot / "Цели"}), kReload},
      {"outside root drops what was collected", paths({kRoot / "Дни/a.md", "/home/user/elsewhere.md"}), kReload},
      {"moved in from root's parent", paths({kRoot.parent_path(), kRoot / "Дни/a.md"}), kReload},
      {"a sibling sharing root's name as a prefix", paths({"/home/user/Journal2/Дни/a.md"}), kReload},
      {"a watcher error", {.error = true, .paths = {}}, kReload},
      {"an attachment", paths({kRoot / "Вложения/photo.png"}), std::nullopt},
      {"not Markdown", paths({kRoot / "Дни/notes.txt"}), std::nullopt},
      {"a version file", paths({kRoot / "История/Дни/2025-03-14/1.md"}), std::nullopt},
      {"a Markdown file outside the entry folders", paths({kRoot / "История/a.md"}), std::nullopt},
      {"a temporary file", paths({kRoot / "Дни/.tmpabc123"}), std::nullopt},
      {"root itself", paths({kRoot}), std::nullopt},
      {"a deeper path", paths({kRoot / "Дни/2025/a.md"}), std::nullopt},
      {"a Markdown file at root", paths({kRoot / "a.md"}), std::nullopt},
      {"a name that is not UTF-8 is skipped", paths({kRoot / "Дни/\xff.md", kRoot / "Дела/b.md"}), Paths{"Дела/b.md"}},
      {"a backslash reads as a separator", paths({kRoot / "Дни\\a.md"}), Paths{"Дни/a.md"}},
      {"no paths", paths({}), std::nullopt},
  };
  for (const auto& c : cases) {
    // The case's name is printed on failure, and the loop goes on to the remaining rows.
    EXPECT_EQ(host::journal_change(kRoot, c.event), c.expected) << c.name;
  }
}

}  // namespace
