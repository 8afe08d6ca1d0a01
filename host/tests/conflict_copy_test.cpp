// Which names are a sync tool's conflict copy of an entry.
#include "conflict_copy.hpp"

#include <gtest/gtest.h>

namespace {

// Runs is_conflict_copy over a table of name pairs, an entry's file name and a candidate beside
// it, and compares each verdict with the expected one. The rows share no state, so their order
// does not matter. Many refused names differ from an accepted one in a single detail, so a pattern
// made looser by mistake fails at the row for that detail.
TEST(ConflictCopy, NamesThatAreAndAreNotCopies) {
  struct Case {
    const char* entry;
    const char* copy;
    bool is_copy;
  };
  // A mark sits between the entry's stem and its extension, and several may follow one another: in
  // the row ending in -AB.sync-conflict-20270104-101010-CD.md both marks must come off before the
  // stem 2027-01-03 is left. Marks of different tools may mix in the same way. The last row has a
  // candidate shorter than its entry, with no room for a mark.
  const Case cases[] = {
      // Syncthing.
      {"2027-01-03.md", "2027-01-03.sync-conflict-20270103-012321-TMPJSSE.md", true},
      {"2027-01-03.md", "2027-01-03.sync-conflict-20270103-012321-7.md", true},
      {"2027-01-03.md", "2027-01-03.sync-conflict-2027010-012321-TMPJSSE.md", false},    // 7 digits
      {"2027-01-03.md", "2027-01-03.sync-conflict-202701030-012321-TMPJSSE.md", false},  // 9 digits
      {"2027-01-03.md", "2027-01-03.sync-conflict-20270103-01232-TMPJSSE.md", false},    // 5 digits
      {"2027-01-03.md", "2027-01-03.sync-conflict-20270103-012321-.md", false},          // no device
      {"2027-01-03.md", "2027-01-03.sync-conflict-20270103-012321-tmpjsse.md", false},   // lower case
      {"2027-01-03.md", "2027-01-03.sync-conflict-20270103-012321-TMP JSSE.md", false},
      {"2027-01-03.md", "2027-01-030.sync-conflict-20270103-012321-TMPJSSE.md", false},  // another stem
      {"2027-01-03.md", "2027-01-04.sync-conflict-20270103-012321-TMPJSSE.md", false},   // another entry
      {"2027-01-03.md", "x2027-01-03.sync-conflict-20270103-012321-TMPJSSE.md", false},
      {"2027-01-03.md", "2027-01-03.sync-conflict-20270103-012321-TMPJSSE.txt", false},
      // Copies of copies.
      {"2027-01-03.md", "2027-01-03.sync-conflict-20270103-012321-AB.sync-conflict-20270104-101010-CD.md", true},
      {"План.md", "План (conflicted copy 2027-01-03 101010).sync-conflict-20270103-012321-AB.md", true},
      {"План.md", "План (Ivan's conflicted copy 2027-01-03) (conflicted copy 2027-01-04 0800).md", true},
      {"План.md", "План (conflicted copy 2027-01-03 101010)x.md", false},  // something after the mark
      // Nextcloud.
      {"План.md", "План (conflicted copy 2027-01-03 101010).md", true},
      {"План.md", "План (conflicted copy 2027-01-03 (10)).md", false},
      {"План.md", "План (conflicted copy 2027-01-03 101010.md", false},
      {"План.md", "План(conflicted copy 2027-01-03 101010).md", false},
      // Dropbox: the owner's name may hold anything, even what looks like a mark.
      {"План.md", "План (Ivan's conflicted copy 2027-01-03).md", true},
      {"План.md", "План (Иван (ноутбук)'s conflicted copy 2027-01-03).md", true},
      {"План.md", "План (a's conflicted copy b's conflicted copy 2027-01-03).md", true},
      {"План.md", "План (Ivan's conflicted copy (2027-01-03)).md", false},
      {"План.md", "План (Ivan's copy 2027-01-03).md", false},
      // Neither.
      {"План.md", "План.md", false},
      {"План.md", "План 2.md", false},
      {"План.md", "План (1).md", false},
      {"a.md.md", "a.md", false},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the candidate is printed because one
  // entry serves many rows. Both arguments are strings, so swapping them would still compile.
  for (const auto& [entry, copy, is_copy] : cases) EXPECT_EQ(vault::is_conflict_copy(entry, copy), is_copy) << copy;
}

}  // namespace
