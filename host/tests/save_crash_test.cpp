#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "disk_snapshot.hpp"
#include "open_root.hpp"
#include "save.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using Text = std::optional<std::string>;  // nothing: the entry does not exist

constexpr int entry_count = 8;
constexpr int trial_count = 200;

std::string path_of(int entry) {
  static const char* const folders[] = {"Дни", "Дела", "Сезоны"};
  return std::string(folders[entry % 3]) + "/" + std::to_string(entry) + ".md";
}

std::string id_of(int entry) {
  char id[37];
  std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", entry);
  return id;
}

// Every text any save may write is known from the entry and a counter. The lengths vary across
// page boundaries and the body is two-byte UTF-8, so a torn file cannot pass for a whole one.
std::string text_of(int entry, long counter) {
  std::string body = "save " + std::to_string(counter) + "\n";
  for (long i = 0; i < counter * 37 % 3000; ++i) body += "ж";
  return entry_text(id_of(entry), body + "\n");
}

Text read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The saving process: batches of one to three entries, new or existing, for ever. Before each
// batch it appends one line "counter entry..." to the log; it needs no fsync, because a killed
// process cannot take back a write() it finished.
[[noreturn]] void save_forever(const fs::path& root, const fs::path& log, unsigned seed) {
  const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
  std::mt19937 random(seed);
  for (long counter = static_cast<long>(seed) * 1'000'000;; ++counter) {
    std::set<int> chosen;
    const std::size_t size = 1 + random() % 3;
    while (chosen.size() < size) chosen.insert(static_cast<int>(random() % entry_count));
    std::vector<vault::File> batch;
    std::string line = std::to_string(counter);
    for (int entry : chosen) {
      const Text now = read_text(root / path_of(entry));
      batch.push_back({path_of(entry), text_of(entry, counter), now ? std::optional(vault::hash(*now)) : std::nullopt});
      line += " " + std::to_string(entry);
    }
    line += "\n";
    if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(2);
    if (const auto stored = vault::write(OpenRoot(root), batch); !stored) {
      const std::string error = "error " + stored.error() + "\n";
      (void)!write(out, error.data(), error.size());
      _exit(3);
    }
  }
}

struct Batch {
  long counter;
  std::vector<int> entries;
};

// The complete lines of the log; a line cut short by the kill was never acted on.
std::vector<Batch> read_log(const fs::path& log, std::string& error) {
  std::vector<Batch> batches;
  std::istringstream lines(read_text(log).value_or(""));
  for (std::string line; std::getline(lines, line) && !lines.eof();) {
    if (line.starts_with("error ")) error = line;
    std::istringstream words(line);
    Batch batch;
    words >> batch.counter;
    for (int entry; words >> entry;) batch.entries.push_back(entry);
    batches.push_back(batch);
  }
  return batches;
}

// What the parent knows about one entry across all trials.
struct Entry {
  Text now;                                 // as found after the last trial
  std::set<std::string> ever;               // every text that may have been on disk
  std::map<std::string, std::string> kept;  // version file name -> its bytes, read once
};

TEST(SaveCrash, KilledSavesNeverLoseOrTearAnEntry) {
  TempFolder journal;
  const fs::path log = journal.root / "intentions.log";
  std::vector<Entry> entries(entry_count);
  std::mt19937 random(2026);
  int failures = 0;
  long batches_logged = 0;
  std::vector<std::string> reports;
  auto report = [&](int trial, const std::string& text) {
    if (reports.size() < 10) reports.push_back("trial " + std::to_string(trial) + ": " + text);
  };

  for (int trial = 1; trial <= trial_count; ++trial) {
    fs::remove(log);
    const pid_t child = fork();
    if (child == 0) save_forever(journal.root, log, static_cast<unsigned>(trial));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 40'000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    bool failed = false;
    auto check = [&](bool ok, const std::string& text) {
      if (!ok) report(trial, text);
      failed = failed || !ok;
    };
    std::string error;
    const std::vector<Batch> batches = read_log(log, error);
    batches_logged += static_cast<long>(batches.size());
    check(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the saving process ended by itself: " + error);

    for (int entry = 0; entry < entry_count; ++entry) {
      Entry& known = entries[entry];
      const std::string where = path_of(entry) + ": ";
      // The texts this entry went through in this trial, oldest first. The last batch may have
      // been cut short; every earlier one was confirmed.
      std::vector<Text> chain = {known.now};
      bool in_last = false;
      for (std::size_t b = 0; b < batches.size(); ++b) {
        for (int e : batches[b].entries) {
          if (e != entry) continue;
          chain.push_back(text_of(entry, batches[b].counter));
          known.ever.insert(*chain.back());
          in_last = b + 1 == batches.size();
        }
      }
      const Text now = read_text(journal.root / path_of(entry));
      std::size_t at = chain.size() - 1;
      if (now != chain[at] && in_last) --at;
      check(now == chain[at], where + "holds neither its text before nor after the interrupted save");
      if (now) {
        const auto id = vault::uid(*now);
        check(id && uuid_lower(*id) == id_of(entry), where + "does not parse as the entry");
      }

      const fs::path folder = journal.root / "История" / uuid_upper(*parse_uuid(id_of(entry)));
      if (fs::exists(folder)) {
        for (const auto& file : fs::directory_iterator(folder)) {
          const std::string name = file.path().filename().string();
          if (!name.ends_with(".md") || known.kept.contains(name)) continue;
          known.kept[name] = read_text(file.path()).value_or("");
          check(known.ever.contains(known.kept[name]), where + "version " + name + " is not a whole text");
        }
      }
      std::set<std::string> versions;
      for (const auto& [name, bytes] : known.kept) versions.insert(bytes);
      for (std::size_t i = 0; i < at; ++i) {
        check(!chain[i] || versions.contains(*chain[i]), where + "a replaced text is missing from its history");
      }
      known.now = now;
      if (now) known.ever.insert(*now);
    }
    failures += failed;
  }

  std::size_t leftovers = temp_files(journal.root).size();
  std::cout << "crash trials " << trial_count << ", failures " << failures << ", batches begun " << batches_logged
            << ", temporary files left by kills " << leftovers << "\n";
  for (const std::string& text : reports) std::cout << "  " << text << "\n";
  EXPECT_EQ(failures, 0);
}

}  // namespace
