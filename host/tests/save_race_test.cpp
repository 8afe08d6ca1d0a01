#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <random>
#include <set>
#include <thread>

#include "disk_snapshot.hpp"
#include "open_root.hpp"
#include "save.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* entry_id = "5e6f7a8b-9c0d-4e1f-8a2b-3c4d5e6f7a8b";
constexpr const char* upper_id = "5E6F7A8B-9C0D-4E1F-8A2B-3C4D5E6F7A8B";

// Another program rewriting the entry, the way sync tools do: a complete new file renamed into
// place. It swaps instead of replacing, so it learns which text it pushed out; a text it did not
// push out itself was pushed out by a save. It strikes when a save opens the entry for the
// third time, which is the save's last look before the rename, and now and then at random.
class Rewriter {
 public:
  Rewriter(const fs::path& folder, std::string name)
      : folder_(folder), name_(std::move(name)), part_(folder / "rewriter.part") {
    watch_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch_ < 0 || inotify_add_watch(watch_, folder.c_str(), IN_OPEN) < 0) errors.push_back("inotify failed");
    thread_ = std::thread([this] { run(); });
  }
  ~Rewriter() {
    stop();
    close(watch_);
  }

  // Called before each save, so that opens are counted per save.
  void next_save() { ++saves_; }

  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  std::vector<std::string> written;    // in the order it put them in place
  std::vector<std::string> displaced;  // what each swap pushed out
  std::vector<std::string> errors;

 private:
  void run() {
    std::mt19937 random(7);
    int round = 0;
    int counted_save = -1;
    int opens = 0;
    std::string next = prepare(++round);
    alignas(inotify_event) char buffer[4096];
    while (!stop_ && errors.empty()) {
      pollfd ready{watch_, POLLIN, 0};
      if (poll(&ready, 1, 5) <= 0) continue;
      const ssize_t got = read(watch_, buffer, sizeof buffer);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->len == 0 || name_ != event->name) continue;
        if (saves_ != counted_save) {
          counted_save = saves_;
          opens = 0;
        }
        if (++opens != 3 && random() % 8 != 0) continue;
        if (renameat2(AT_FDCWD, part_.c_str(), AT_FDCWD, (folder_ / name_).c_str(), RENAME_EXCHANGE) != 0) {
          errors.push_back("swap failed");
          return;
        }
        written.push_back(next);
        displaced.push_back(bytes(part_));
        // A save may still be reading the file it pushed out, so that file is never reused.
        unlink(part_.c_str());
        next = prepare(++round);
      }
    }
  }

  std::string prepare(int round) {
    const std::string text = entry_text(entry_id, "rewritten " + std::to_string(round) + "\n");
    const int fd = open(part_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || close(fd) != 0) {
      errors.push_back("writing its file failed");
    }
    return text;
  }

  static std::string bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path folder_;
  std::string name_;
  fs::path part_;
  int watch_ = -1;
  std::atomic<int> saves_ = 0;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

// Runs this thread, and the threads it starts, on one processor: a woken rewriter then preempts
// the save right where it was, instead of running beside it a few microseconds late.
struct OneProcessor {
  cpu_set_t before;
  OneProcessor() {
    sched_getaffinity(0, sizeof before, &before);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &before)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    sched_setaffinity(0, sizeof one, &one);
  }
  ~OneProcessor() { sched_setaffinity(0, sizeof before, &before); }
};

std::size_t count_versions(const TempFolder& journal) {
  const fs::path folder = journal.root / "История" / upper_id;
  if (!fs::exists(folder)) return 0;
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(SaveRace, FileChangedDuringTheSaveIsNeverOverwritten) {
  TempFolder journal;
  const std::string first = entry_text(entry_id, "before the race\n");
  journal.put("Дни/race.md", first);
  std::vector<std::string> confirmed;
  int late_conflicts = 0;
  int early_conflicts = 0;
  {
    const OneProcessor pinned;
    Rewriter rewriter(journal.root / "Дни", "race.md");
    for (int attempt = 0; attempt < 400 || (late_conflicts == 0 && attempt < 5000); ++attempt) {
      rewriter.next_save();
      const std::string seen = journal.get("Дни/race.md");
      const std::string ours = entry_text(entry_id, "saved " + std::to_string(attempt) + "\n");
      const std::size_t versions_before = count_versions(journal);
      const auto result = vault::write(OpenRoot(journal.root), {{"Дни/race.md", ours, vault::hash(seen)}});
      if (result) {
        confirmed.push_back(ours);
      } else {
        ASSERT_EQ(result.error(), "conflict Дни/race.md");
        // A refused text never stays in place, whatever the other program did meanwhile.
        EXPECT_NE(journal.get("Дни/race.md"), ours);
        // A version kept and yet refused: the change came while the save was storing.
        (count_versions(journal) > versions_before ? late_conflicts : early_conflicts) += 1;
      }
    }
    rewriter.stop();
    ASSERT_EQ(rewriter.errors, std::vector<std::string>{});

    std::set<std::string> kept(rewriter.displaced.begin(), rewriter.displaced.end());
    kept.insert(journal.get("Дни/race.md"));
    for (const auto& entry : fs::directory_iterator(journal.root / "История" / upper_id)) {
      kept.insert(journal.get("История/" + std::string(upper_id) + "/" + entry.path().filename().string()));
    }
    // Every text that was ever the entry is still somewhere: on disk, in its history, or with
    // the program that replaced it.
    std::vector<std::string> every = rewriter.written;
    every.push_back(first);
    every.insert(every.end(), confirmed.begin(), confirmed.end());
    std::size_t lost = 0;
    for (const std::string& text : every) lost += kept.count(text) == 0;
    std::cout << "saves " << confirmed.size() << ", conflicts before writing " << early_conflicts
              << ", conflicts found while storing " << late_conflicts << ", rewrites " << rewriter.written.size()
              << ", texts lost " << lost << "\n";
    EXPECT_GT(late_conflicts, 0);
    EXPECT_EQ(lost, 0u);
    // Nothing torn: whatever is kept is one of the complete texts.
    const std::set<std::string> complete(every.begin(), every.end());
    for (const std::string& text : kept) EXPECT_TRUE(complete.count(text)) << text;
  }
  fs::remove(journal.root / "Дни" / "rewriter.part");
  EXPECT_EQ(temp_files(journal.root), std::vector<std::string>{});
}

}  // namespace
