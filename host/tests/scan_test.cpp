// Listing a whole journal on several threads, and the cache of what the last listing read.
#include "scan.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "json_text.hpp"
#include "open_root.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

std::string outcome(const Result<std::vector<vault::File>>& result) { return result ? "" : result.error(); }

// The order a one-by-one listing gives: the folders in their order, each in directory order.
std::vector<std::string> listed_in_order(const fs::path& root) {
  std::vector<std::string> paths;
  for (const auto folder : vault::entry_folders) {
    const fs::path dir = root / std::string(folder);
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file() && entry.path().extension() == ".md") {
        paths.push_back(std::string(folder) + "/" + entry.path().filename().string());
      }
    }
  }
  return paths;
}

// The listing the page receives is the scan's records as JSON text, with or without the cache.
TEST(Scan, TheListingIsTheScanAsText) {
  TempFolder journal;
  for (int i = 0; i < 600; ++i) journal.put("Заметки/" + std::to_string(i) + ".md", "заметка " + std::to_string(i));
  vault::ScanCache cache;
  OpenRoot opened(journal.root);
  const auto files = vault::scan(opened);
  ASSERT_TRUE(files) << files.error();
  opened.root.cache = &cache;
  for (int round = 0; round < 2; ++round) EXPECT_EQ(vault::listing(opened), host::files_text(*files));
}

TEST(Scan, ManyFilesKeepTheOrderOfAListingOneByOne) {
  TempFolder journal;
  for (int i = 0; i < 3000; ++i) {
    const char* folder = i % 3 == 0 ? "Дни" : i % 3 == 1 ? "Заметки" : "Дела";
    journal.put(std::string(folder) + "/" + std::to_string(i) + ".md", entry_text("", std::to_string(i)));
  }
  const auto files = vault::scan(OpenRoot(journal.root));
  ASSERT_TRUE(files) << files.error();
  std::vector<std::string> paths;
  for (const auto& file : *files) {
    paths.push_back(file.path);
    EXPECT_EQ(file.hash, vault::hash(file.text));
  }
  EXPECT_EQ(paths, listed_in_order(journal.root));
}

// Whatever thread meets it, the error is the one a listing one by one meets first.
TEST(Scan, TheFirstFailureInListingOrderIsTheAnswer) {
  TempFolder journal;
  for (int i = 0; i < 1000; ++i) journal.put("Дела/" + std::to_string(i) + ".md", "ok");
  journal.put("Дни/latin1.md", "caf\xe9");
  journal.put("Заметки/aux.md", "x");
  EXPECT_EQ(outcome(vault::scan(OpenRoot(journal.root))), "stream did not contain valid UTF-8");
  fs::remove(journal.root / "Дни/latin1.md");
  EXPECT_EQ(outcome(vault::scan(OpenRoot(journal.root))), "path");
}

// A rewrite the file's times may not show (same size, within the same second) is still read.
TEST(ScanCache, NeverAnswersAStaleText) {
  TempFolder journal;
  journal.put("Дни/settled.md", "old text");
  journal.put("Дни/replaced.md", "old text");
  // Files changed within the last second are not kept; these have settled.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  vault::ScanCache cache;
  OpenRoot opened(journal.root);
  opened.root.cache = &cache;
  ASSERT_TRUE(vault::listing(opened));

  // Written, listed and rewritten at once: likely within one tick of the file system's clock.
  journal.put("Дни/racy.md", "aaaa");
  ASSERT_TRUE(vault::listing(opened));
  journal.put("Дни/racy.md", "bbbb");
  journal.put("Дни/settled.md", "new text");  // in place, same size
  journal.put("Дни/fresh.md", "first");
  fs::rename(journal.root / "Дни/fresh.md", journal.root / "Дни/replaced.md");
  for (int round = 0; round < 2; ++round) {
    const auto listed = vault::listing(opened);
    ASSERT_TRUE(listed) << listed.error();
    std::map<std::string, std::string> texts;
    for (const auto& file : nlohmann::json::parse(*listed)) {
      texts[file["path"]] = file["text"];
      EXPECT_EQ(file["hash"], vault::hash(file["text"].get<std::string>()));
    }
    EXPECT_EQ(texts, (std::map<std::string, std::string>{
                         {"Дни/racy.md", "bbbb"}, {"Дни/replaced.md", "first"}, {"Дни/settled.md", "new text"}}));
  }
}

}  // namespace
