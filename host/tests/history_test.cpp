/*
 * Checks how the saved versions of one entry are listed. Each test builds a journal in a temporary
 * folder, puts version files under the entry's history folder and calls vault::history on the
 * opened root with an id. The result is either a list of files, compared by name, text and hash,
 * or an error whose text must match exactly. The history folder is spelled with the upper-case id,
 * whatever form the caller passes.
 */
#include "history.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "open_root.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* upper_id = "67E55044-10B1-426F-9247-BB680E5FE0C8";
const std::string folder = "История/" + std::string(upper_id) + "/";

std::vector<std::string> paths(const std::vector<vault::File>& files) {
  std::vector<std::string> out;
  for (const auto& file : files) out.push_back(file.path);
  return out;
}

TEST(History, NeverChangedEntryHasNoVersions) {
  TempFolder journal;
  // The journal has no history folder at all here, and that must give an empty list, not an error.
  const auto versions = vault::history(OpenRoot(journal.root), upper_id);
  ASSERT_TRUE(versions) << versions.error();
  EXPECT_TRUE(versions->empty());
}

TEST(History, ListsVersionsNewestFirstWhateverTheIdForm) {
  TempFolder journal;
  const std::string older = entry_text(upper_id, "первая");
  const std::string newer = entry_text(upper_id, "вторая");
  journal.put(folder + "1709000000000-0b9e2f7c-0000-4000-8000-000000000000.md", older);
  journal.put(folder + "1709000000001-1a2b3c4d-0000-4000-8000-000000000000.md", newer);
  // Two saves in the same millisecond: the random part decides.
  journal.put(folder + "1709000000001-ffffffff-0000-4000-8000-000000000000.md", newer);
  // Lies beside the versions but must not show up in the list, which has exactly three names
  // below.
  journal.put(folder + "notes.txt", "a stray file");

  // The same id in five spellings: lower and upper case with dashes (36 characters), without
  // dashes (32), in braces (38) and as a urn (45). All must lead to the one folder.
  for (const char* id : {"67e55044-10b1-426f-9247-bb680e5fe0c8", upper_id, "67e5504410b1426f9247bb680e5fe0c8",
                         "{67E55044-10B1-426F-9247-BB680E5FE0C8}", "urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8"}) {
    const auto versions = vault::history(OpenRoot(journal.root), id);
    ASSERT_TRUE(versions) << id << ": " << versions.error();
    EXPECT_EQ(paths(*versions), (std::vector<std::string>{
                                    "1709000000001-ffffffff-0000-4000-8000-000000000000.md",
                                    "1709000000001-1a2b3c4d-0000-4000-8000-000000000000.md",
                                    "1709000000000-0b9e2f7c-0000-4000-8000-000000000000.md",
                                }))
        << id;
    ASSERT_EQ(versions->size(), 3u);
    // Newest first puts the oldest version last, so back() is the file stamped 1709000000000.
    EXPECT_EQ(versions->back().text, older);
    EXPECT_EQ(versions->back().hash, vault::hash(older));
  }
}

TEST(History, Failures) {
  struct Case {
    const char* name;
    std::function<void(const TempFolder&)> setup;
    const char* id;
    const char* error;
  };
  const Case cases[] = {
      {"id is not a UUID", [](const TempFolder&) {}, "not-a-uuid",
       "invalid UUID length: expected 32, 36, 38 or 45 characters, found 10"},
      {"folder named like a version", [](const TempFolder& j) { fs::create_directories(j.root / folder / "1-x.md"); },
       upper_id, "Is a directory (os error 21)"},
      {"version not UTF-8", [](const TempFolder& j) { j.put(folder + "1-x.md", "caf\xe9"); }, upper_id,
       "stream did not contain valid UTF-8"},
      {"history folder is a link",
       [](const TempFolder& j) {
         // The link's target holds a readable version, so following the link would give a list;
         // only a refusal to follow it gives the error "link".
         j.put("Чужое/" + std::string(upper_id) + "/1-x.md", "x");
         fs::create_directory_symlink(j.root / "Чужое", j.root / "История");
       },
       upper_id, "link"},
      {"version is a link",
       [](const TempFolder& j) {
         // Here the folders are real and just the version file is a link, again to a readable
         // text.
         j.put("elsewhere.md", "x");
         fs::create_directories(j.root / folder);
         fs::create_symlink(j.root / "elsewhere.md", j.root / folder / "1-x.md");
       },
       upper_id, "link"},
      {"history folder is a file", [](const TempFolder& j) { j.put("История", "x"); }, upper_id,
       "Not a directory (os error 20)"},
  };
  for (const auto& [name, setup, id, error] : cases) {
    // A new journal for each case, so what one setup leaves behind cannot change the next result.
    TempFolder journal;
    setup(journal);
    const auto versions = vault::history(OpenRoot(journal.root), id);
    ASSERT_FALSE(versions) << name;
    EXPECT_EQ(versions.error(), error) << name;
  }
}

}  // namespace
