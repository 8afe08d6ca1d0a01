/*
 * Checks how an entry's history is listed from disk. Each test builds a journal in a temporary
 * folder, puts version files in a folder named by the entry's UUID in capitals, and looks at what
 * vault::history answers for it. Versions are ordered by file name, newest first, and one that
 * can't be read keeps its place as a skip record. When the listing as a whole fails, an error text
 * comes back instead.
 */
#include "history.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "json_text.hpp"
#include "open_root.hpp"
#include "quiet_host.hpp"
#include "temp_folder.hpp"
#include "unprivileged.hpp"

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
  // Has no version's name, so it must not appear: the size of 3 checked below counts the three .md
  // files alone.
  journal.put(folder + "notes.txt", "a stray file");

  // The same UUID in the accepted lengths of 36, 32, 38 and 45 characters, in small letters and
  // capitals. The folder on disk is named in one form only, so each id has to be brought to that
  // form before the lookup.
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
    // Stops the test here on a wrong count, since back() on an empty list would be undefined.
    ASSERT_EQ(versions->size(), 3u);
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
  // The id fails on its length alone, 10 characters, with no journal content needed. The linked
  // folder does hold a version under the right UUID, so following the link would succeed and the
  // test would notice.
  const Case cases[] = {
      {"id is not a UUID", [](const TempFolder&) {}, "not-a-uuid",
       "invalid UUID length: expected 32, 36, 38 or 45 characters, found 10"},
      {"history folder is a link",
       [](const TempFolder& j) {
         j.put("Чужое/" + std::string(upper_id) + "/1-x.md", "x");
         fs::create_directory_symlink(j.root / "Чужое", j.root / "История");
       },
       upper_id, "link"},
      {"history folder is a file", [](const TempFolder& j) { j.put("История", "x"); }, upper_id,
       "Not a directory (os error 20)"},
  };
  for (const auto& [name, setup, id, error] : cases) {
    TempFolder journal;
    setup(journal);
    const auto versions = vault::history(OpenRoot(journal.root), id);
    ASSERT_FALSE(versions) << name;
    EXPECT_EQ(versions.error(), error) << name;
  }
}

// A version that cannot be read is its skip record in its place, newest first like the others;
// what is not a regular file is left out, as a listing of entries leaves it out. The unreadable
// version is read as a user that permission bits stop (unprivileged.hpp).
TEST(History, OddVersionsAreSkipRecordsInTheirPlace) {
  TempFolder journal;
  const std::string older = entry_text(upper_id, "первая");
  const std::string newer = entry_text(upper_id, "вторая");
  journal.put(folder + "1709000000000-a.md", older);
  journal.put(folder + "1709000000001-b:c.md", newer);
  journal.put(folder + "1709000000002-\xff.md", newer);
  journal.put(folder + "1709000000003-d.md", newer);
  journal.put(folder + "1709000000004-latin1.md", "caf\xe9");
  journal.put(folder + "1709000000005-huge.md", "");
  // Grows the file to one byte above the cap without writing that many bytes; the added part reads
  // as zeros.
  fs::resize_file(journal.root / folder / "1709000000005-huge.md", vault::max_entry_bytes + 1);
  journal.put(folder + "1709000000006-locked.md", newer);
  fs::permissions(journal.root / folder / "1709000000006-locked.md", fs::perms::none);
  fs::create_directories(journal.root / folder / "1709000000007-folder.md");
  fs::create_symlink(journal.root / folder / "1709000000000-a.md", journal.root / folder / "1709000000008-link.md");
  // Opening a FIFO for reading normally blocks until a writer comes, so a listing that opened this
  // one plainly would hang.
  ASSERT_EQ(mkfifo((journal.root / folder / "1709000000009-fifo.md").c_str(), 0600), 0);

  // The result comes back as text, so a failure is marked with a prefix that is looked for before
  // the answer is parsed.
  const std::string answer = unprivileged(journal.root, [&] {
    const auto versions = vault::history(OpenRoot(journal.root), upper_id);
    return versions ? host::files_text(*versions) : "failed: " + versions.error();
  });

  const auto skip = [](std::string path, std::string reason) {
    return host::json{{"path", std::move(path)}, {"skip", std::move(reason)}};
  };
  const auto version = [](std::string path, const std::string& text) {
    return host::json{{"path", std::move(path)}, {"text", text}, {"hash", vault::hash(text)}};
  };
  // Runs from 6 down to 0: the folder, link and FIFO numbered 7 to 9 are absent. The name holding
  // the byte ff is shown with U+FFFD in its place, as JSON text must be valid UTF-8.
  const host::json expected = {
      skip("1709000000006-locked.md", "access"), skip("1709000000005-huge.md", "size"),
      skip("1709000000004-latin1.md", "utf8"),   version("1709000000003-d.md", newer),
      skip("1709000000002-\uFFFD.md", "utf8"),   skip("1709000000001-b:c.md", "name"),
      version("1709000000000-a.md", older),
  };
  ASSERT_EQ(answer.rfind("failed", 0), std::string::npos) << answer;
  EXPECT_EQ(host::json::parse(answer).dump(), expected.dump());
}

}  // namespace
