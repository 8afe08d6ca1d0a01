/*
 * Runs a real watcher on a temporary journal, changes files on disk and checks which paths its
 * handler is told. Reports come on the watcher's own thread, so Recorder stores them under a mutex
 * and the tests wait on it with a time limit. To show that something was not reported, a test
 * first calls settle(), which waits for a later change to arrive. Folders that must exist at the
 * start are made before start(). The caught_up test brings its own blocking handler, and the
 * WatcherStart tests need no fixture.
 */
#include "shell/watcher.hpp"

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "in_child.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using shell::Watcher;
using shell::WatchEvent;

// Only an upper limit: a wait ends as soon as its condition holds, so the full time is spent only
// when a test is about to fail.
constexpr auto patience = std::chrono::seconds(20);

// Collects what the watcher thread reports and lets a test wait for one report.
class Recorder {
 public:
  // The handler keeps a pointer to this Recorder, so the Recorder must stay in place and outlive
  // the watcher that calls it.
  Watcher::Handler handler() {
    return [this](const WatchEvent& event) {
      std::lock_guard lock(mutex_);
      events_.push_back(event);
      arrived_.notify_all();
    };
  }

  // Waits for an event whose paths satisfy match; false when none came in time.
  template <class Match>
  bool wait_for(Match match) {
    std::unique_lock lock(mutex_);
    // The condition is checked before sleeping, so an event that arrived before the call counts
    // too. Events are not used up: each check goes through the whole list, and an old report
    // satisfies a new wait unless clear() came between.
    return arrived_.wait_for(lock, patience, [&] {
      for (const auto& event : events_) {
        if (!event.error && match(event.paths)) return true;
      }
      return false;
    });
  }

  bool wait_for_path(const fs::path& path) {
    return wait_for([&](const std::vector<fs::path>& paths) { return std::ranges::find(paths, path) != paths.end(); });
  }

  // Looks only at what has arrived so far and does not wait, so a false answer means something
  // only after a later change is known to have come through.
  bool saw_path(const fs::path& path) {
    std::lock_guard lock(mutex_);
    for (const auto& event : events_) {
      if (std::ranges::find(event.paths, path) != event.paths.end()) return true;
    }
    return false;
  }

  void clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<WatchEvent> events_;
};

// Creates the file if it is missing. The stream is flushed and closed on return, so the change is
// on disk before the test goes on.
void append(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::app);
  out << text;
}

// Members are destroyed in reverse order, so the watcher goes first, while the recorder its
// handler writes to and the folder it watches still exist. Keep watcher last.
struct WatcherTest : ::testing::Test {
  TempFolder journal;
  Recorder recorder;
  std::unique_ptr<Watcher> watcher;

  // Called by each test and not from SetUp, so that a test can fill the journal before the watch
  // begins.
  void start() {
    auto started = Watcher::start(journal.root, {}, recorder.handler());
    ASSERT_TRUE(started) << started.error();
    watcher = std::move(*started);
  }

  // Inotify keeps events in order: once a later change arrived, an earlier one would have.
  void settle() {
    const fs::path marker = journal.root / "marker";
    append(marker, "x");
    ASSERT_TRUE(recorder.wait_for_path(marker));
  }
};

TEST_F(WatcherTest, ReportsEditsAndDeletionsInFoldersPresentAtStart) {
  journal.put("Дни/2025-03-14.md", "one");
  journal.put("Дела/a.md", "task");
  start();

  append(journal.root / "Дни/2025-03-14.md", "two");
  EXPECT_TRUE(recorder.wait_for_path(journal.root / "Дни/2025-03-14.md"));

  fs::remove(journal.root / "Дела/a.md");
  EXPECT_TRUE(recorder.wait_for_path(journal.root / "Дела/a.md"));
}

TEST_F(WatcherTest, WatchesFoldersCreatedLater) {
  start();
  fs::create_directories(journal.root / "new/deep");
  // The watcher may learn of the folder new only after deep and x.md are already in it. No event
  // comes for what was there before the watch, so it has to look inside to report this file.
  journal.put("new/deep/x.md", "first");
  const fs::path file = journal.root / "new/deep/x.md";
  ASSERT_TRUE(recorder.wait_for_path(file));

  // The first report may have come from looking inside the new folder; this one can only
  // come from a watch on it.
  recorder.clear();
  append(file, "second");
  EXPECT_TRUE(recorder.wait_for_path(file));
}

TEST_F(WatcherTest, OpeningAndReadingReportsNothing) {
  journal.put("Дни/a.md", "text");
  start();

  std::ifstream in(journal.root / "Дни/a.md");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const auto listed = std::distance(fs::directory_iterator(journal.root / "Дни"), fs::directory_iterator());
  // Without this, the checks below could pass merely because a report had not arrived yet.
  settle();

  EXPECT_EQ(text, "text");
  EXPECT_EQ(listed, 1);
  EXPECT_FALSE(recorder.saw_path(journal.root / "Дни/a.md"));
  EXPECT_FALSE(recorder.saw_path(journal.root / "Дни"));
}

TEST_F(WatcherTest, RenamesCarryBothPathsAndRenamedFoldersStayWatched) {
  journal.put("Дни/a.md", "text");
  journal.put("old/inner/keep.txt", "text");
  start();

  fs::rename(journal.root / "Дни/a.md", journal.root / "Дни/b.md");
  EXPECT_TRUE(recorder.wait_for([&](const std::vector<fs::path>& paths) {
    // Both paths must come in one event, the old one first; two separate events would not match.
    return paths == std::vector<fs::path>{journal.root / "Дни/a.md", journal.root / "Дни/b.md"};
  }));

  fs::rename(journal.root / "old", journal.root / "renamed");
  ASSERT_TRUE(recorder.wait_for_path(journal.root / "renamed"));
  // An inotify watch stays on a folder when its parent is renamed, so the watcher has to correct
  // the path it keeps for inner. If it did not, this file would be reported under old/inner, which
  // the last check rules out.
  journal.put("renamed/inner/x.md", "text");
  EXPECT_TRUE(recorder.wait_for_path(journal.root / "renamed/inner/x.md"));
  EXPECT_FALSE(recorder.saw_path(journal.root / "old/inner/x.md"));
}

TEST_F(WatcherTest, MovesFromOutsideComeWithAnOldPathOutsideRoot) {
  TempFolder elsewhere;
  elsewhere.put("c.md", "text");
  fs::create_directories(journal.root / "Дни");
  start();

  fs::rename(elsewhere.root / "c.md", journal.root / "Дни/c.md");
  EXPECT_TRUE(recorder.wait_for([&](const std::vector<fs::path>& paths) {
    // Inotify tells of a move into a watched folder without saying where it came from. The parent
    // of the root fills the old place, so the event still has two paths and the first lies outside
    // the journal.
    return paths == std::vector<fs::path>{journal.root.parent_path(), journal.root / "Дни/c.md"};
  }));
}

TEST_F(WatcherTest, DoesNotFollowSymbolicLinks) {
  TempFolder elsewhere;
  fs::create_directory_symlink(elsewhere.root, journal.root / "link");
  start();

  elsewhere.put("outside.md", "text");
  settle();
  // Checks both names of the file, through the link and at its real place, since a watcher that
  // followed the link could report either.
  EXPECT_FALSE(recorder.saw_path(journal.root / "link/outside.md"));
  EXPECT_FALSE(recorder.saw_path(elsewhere.root / "outside.md"));
}

TEST_F(WatcherTest, StopsWhenDestroyed) {
  start();
  // The watcher is destroyed on another thread so that the wait can be timed. The future's
  // destructor waits for that thread, so the fixture is not torn down under it.
  auto stopped = std::async(std::launch::async, [&] { watcher.reset(); });
  EXPECT_EQ(stopped.wait_for(patience), std::future_status::ready);
}

// A journal keeps a history folder per entry; below the top of История and Вложения nothing
// is ever reported, so nothing there takes a watch.
TEST_F(WatcherTest, LeavesOutWhatLiesBelowShallowFolders) {
  journal.put("История/67E55044-10B1-426F-9247-BB680E5FE0C8/1-x.md", "version");
  journal.put("Вложения/inner/photo.png", "png");
  // The second argument names the shallow folders, relative to the root. Their direct children are
  // reported, such as История/NEW, but not what lies inside those children.
  auto started = Watcher::start(journal.root, {"История", "Вложения"}, recorder.handler());
  ASSERT_TRUE(started) << started.error();
  watcher = std::move(*started);

  append(journal.root / "История/67E55044-10B1-426F-9247-BB680E5FE0C8/1-x.md", "more");
  fs::create_directories(journal.root / "История/NEW");
  journal.put("История/NEW/1-y.md", "version");
  append(journal.root / "Вложения/inner/photo.png", "more");
  EXPECT_TRUE(recorder.wait_for_path(journal.root / "История/NEW")) << "the top itself is watched";
  settle();
  EXPECT_FALSE(recorder.saw_path(journal.root / "История/67E55044-10B1-426F-9247-BB680E5FE0C8/1-x.md"));
  EXPECT_FALSE(recorder.saw_path(journal.root / "Вложения/inner/photo.png"));
  append(journal.root / "История/NEW/1-y.md", "more");
  settle();
  EXPECT_FALSE(recorder.saw_path(journal.root / "История/NEW/1-y.md")) << "nor what appears there later";
}

// The watcher vouches that it heard everything only once every event queued has reached the
// handler: not while the handler is still busy with one, nor with events still queued behind it.
TEST_F(WatcherTest, CaughtUpOnlyOnceEveryQueuedEventReachedTheHandler) {
  // held keeps the handler from returning, and inside tells the test that it has been entered;
  // mutex guards both.
  std::mutex mutex;
  std::condition_variable moved;
  bool held = true;
  bool inside = false;
  auto started = Watcher::start(journal.root, {}, [&](const WatchEvent&) {
    std::unique_lock lock(mutex);
    inside = true;
    moved.notify_all();
    // Waiting releases the mutex, so the test can take it to look at inside and later to clear
    // held. Once held is false, later calls pass straight through.
    moved.wait(lock, [&] { return !held; });
  });
  ASSERT_TRUE(started) << started.error();
  watcher = std::move(*started);
  EXPECT_TRUE(watcher->caught_up());
  append(journal.root / "a.md", "x");
  append(journal.root / "b.md", "y");
  {
    std::unique_lock lock(mutex);
    // The negative check below needs the handler to be inside an event; without this wait it could
    // run before the first event was even queued.
    ASSERT_TRUE(moved.wait_for(lock, patience, [&] { return inside; }));
  }
  EXPECT_FALSE(watcher->caught_up());
  {
    std::lock_guard lock(mutex);
    held = false;
    moved.notify_all();
  }
  // Nothing signals that the watcher has caught up, so the test polls, with a deadline to keep a
  // failure from looping forever.
  const auto end = std::chrono::steady_clock::now() + patience;
  while (!watcher->caught_up() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
  EXPECT_TRUE(watcher->caught_up());
}

// A folder the watcher may not look into is left out; the rest of the journal stays live.
TEST(WatcherStart, SkipsAFolderItCannotWatch) {
  TempFolder journal;
  journal.put("Дни/a.md", "text");
  journal.put("private/secret.txt", "text");
  const bool root = geteuid() == 0;
  if (root) {
    // Hands the whole tree to the user the child will become, or that user might not be able to
    // write to Дни/a.md. lchown changes a link itself and not its target.
    for (const auto& entry : fs::recursive_directory_iterator(journal.root)) lchown(entry.path().c_str(), 65534, 65534);
    lchown(journal.root.c_str(), 65534, 65534);
  }
  fs::permissions(journal.root / "private", fs::perms::none);
  // Giving up root cannot be undone, so it happens in a child process and only the resulting text
  // comes back. The order matters: after setuid the process may no longer change its groups.
  const std::string outcome = in_child([&] {
    // Permission bits do not stop root, so a root test run watches as an unprivileged user.
    if (root && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      return std::string("setuid failed");
    Recorder recorder;
    auto started = Watcher::start(journal.root, {}, recorder.handler());
    if (!started) return started.error();
    append(journal.root / "Дни/a.md", "more");
    const bool live = recorder.wait_for_path(journal.root / "Дни/a.md");
    // Puts two facts in one string: whether an edit elsewhere still arrived, and whether
    // caught_up() claims completeness. With a folder unwatched it must not, even when no event is
    // waiting.
    return std::string(live ? "live" : "silent") + ((*started)->caught_up() ? ", vouching" : ", not vouching");
  });
  // Without this, a run that is not root could not list private when the journal is cleaned up.
  fs::permissions(journal.root / "private", fs::perms::owner_all);
  EXPECT_EQ(outcome, "live, not vouching") << "a folder went unwatched: what it heard is not all there was";
}

TEST(WatcherStart, FailsOnAMissingFolder) {
  TempFolder journal;
  // The root is treated differently from a folder inside it: one that cannot be watched fails the
  // start and is not skipped.
  auto started = Watcher::start(journal.root / "missing", {}, [](const WatchEvent&) {});
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), "No such file or directory (os error 2)");
}

}  // namespace
