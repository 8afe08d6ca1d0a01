// The refresh that takes the watcher's word: a journal open in the host, changed by another
// process, must list as a fresh scan reads it, whether or not the watcher heard everything.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "commands.hpp"
#include "difference.hpp"
#include "in_child.hpp"
#include "json_text.hpp"
#include "open_root.hpp"
#include "quiet_host.hpp"
#include "scripted_chooser.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using host::json;

// Long enough for every file written before it to count as settled in the listing's cache.
void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(2100)); }

// Makes a change in another process, as an editor or a sync tool would.
void elsewhere(const std::function<void()>& change) {
  EXPECT_EQ(in_child([&] {
              change();
              return std::string("done");
            }),
            "done");
}

void put(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Rewrites the file with a text of the same size and puts its modification time back.
void rewrite_keeping_times(const fs::path& path, std::string_view text) {
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  ASSERT_EQ(static_cast<off_t>(text.size()), before.st_size);
  put(path, text);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Writes through a shared mapping, which inotify never reports.
void write_mapped(const fs::path& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  void* mapped = ::mmap(nullptr, text.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  std::memcpy(mapped, text.data(), text.size());
  ::msync(mapped, text.size(), MS_SYNC);
  ::munmap(mapped, text.size());
  ::close(fd);
}

struct Heard : ::testing::Test {
  TempFolder place;
  ScriptedChooser chooser;
  // The page's events; while `held`, the watcher's thread waits in the first one it hands over.
  std::mutex mutex;
  std::condition_variable moved;
  bool held = false;
  int waiting = 0;
  int reloads = 0;  // events that ask the page to reload everything
  int events = 0;
  host::Host app{{},
                 chooser,
                 place.root / "data",
                 [this](const std::string&, const json& event) {
                   std::unique_lock lock(mutex);
                   if (event[1].empty()) ++reloads;
                   ++events;
                   ++waiting;
                   moved.notify_all();
                   moved.wait(lock, [&] { return !held; });
                   --waiting;
                 },
                 [](const std::string&) -> Result<void> { return {}; },
                 [](bool, const std::vector<std::string>&) {},
                 shell::start_watch};
  std::string token;
  json files;  // what the page holds
  std::uint64_t listing = 0;

  fs::path root() const { return place.root / "journal"; }
  virtual void before_opening() {}

  void SetUp() override {
    for (int i = 0; i < 12; ++i) {
      const fs::path day = root() / "Дни" / (std::to_string(i) + ".md");
      fs::create_directories(day.parent_path());
      put(day, "день " + std::to_string(i));
    }
    fs::create_directories(place.root / "data");
    before_opening();
    settle();
    chooser.answers.push_back(root());
    auto opened = parsed(host::select_folder(app, "open"));
    ASSERT_TRUE(opened) << opened.error();
    token = (*opened)["token"];
    files = (*opened)["files"];
    listing = (*opened)["listing"];
  }

  // The page's refresh: the difference since the listing it holds, applied. Answers whether the
  // listing took the watcher's word.
  bool refresh() {
    auto answer = parsed(host::load(app, token, listing));
    EXPECT_TRUE(answer) << answer.error();
    files = resolve(files, *answer);
    listing = (*answer)["listing"];
    return cache([](vault::ScanCache& cache) { return cache.trusted_watcher; });
  }

  template <class Work>
  bool cache(Work work) {
    auto value =
        app.journal.db<bool>(token, [&](const vault::Root& root) -> Result<bool> { return work(*root.cache); });
    EXPECT_TRUE(value) << value.error();
    return value && *value;
  }

  json fresh_scan() const {
    const auto scanned = vault::scan(OpenRoot(root()));
    if (!scanned) throw std::runtime_error(scanned.error());
    return json::parse(host::files_text(*scanned));
  }

  void hold() {
    std::lock_guard lock(mutex);
    held = true;
  }
  void wait_held() {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(moved.wait_for(lock, std::chrono::seconds(20), [&] { return waiting > 0; }));
  }
  // Makes a change elsewhere and waits until the page heard of it: a loaded machine may keep the
  // watcher's thread from running for longer than a listing waits for it.
  void change_heard(const std::function<void()>& change) {
    int before = 0;
    {
      std::lock_guard lock(mutex);
      before = events;
    }
    elsewhere(change);
    std::unique_lock lock(mutex);
    ASSERT_TRUE(moved.wait_for(lock, std::chrono::seconds(20), [&] { return events > before; }));
  }
  void wait_for_reload() {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(moved.wait_for(lock, std::chrono::seconds(20), [&] { return reloads > 0; }));
  }
  void release() {
    std::lock_guard lock(mutex);
    held = false;
    moved.notify_all();
  }
  void TearDown() override { release(); }
};

// Every kind of outside change, each refreshed at once after the other process ended: the
// watcher's word is taken, and the page holds what a fresh scan reads.
TEST_F(Heard, AnOutsideChangeIsListedAsAFreshScanReadsIt) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> change;
    // Nothing for a rename: when the watcher's read falls between its two halves, it is a move
    // out and a move in from outside, and the listing looks at every file.
    std::optional<bool> trusted;
  };
  const Case cases[] = {
      {"nothing", [](const fs::path&) {}, true},
      {"a new file", [](const fs::path& r) { put(r / "Дни/new.md", "новый"); }, true},
      {"changed", [](const fs::path& r) { put(r / "Дни/1.md", "другой день 1"); }, true},
      {"same size and times", [](const fs::path& r) { rewrite_keeping_times(r / "Дни/2.md", "ДЕНЬ 2"); }, true},
      {"deleted", [](const fs::path& r) { fs::remove(r / "Дни/3.md"); }, true},
      {"renamed to a new name", [](const fs::path& r) { fs::rename(r / "Дни/4.md", r / "Дни/40.md"); }, std::nullopt},
      {"renamed over another", [](const fs::path& r) { fs::rename(r / "Дни/5.md", r / "Дни/6.md"); }, std::nullopt},
      {"replaced from outside the journal",
       [](const fs::path& r) {
         put(r.parent_path() / "saved.md", "день 7 снаружи");
         fs::rename(r.parent_path() / "saved.md", r / "Дни/7.md");
       },
       false},
      {"a new folder of entries",
       [](const fs::path& r) {
         fs::create_directory(r / "Заметки");
         put(r / "Заметки/a.md", "заметка");
       },
       false},
      {"nothing after", [](const fs::path&) {}, true},
  };
  ASSERT_TRUE(refresh()) << "the watcher was in place before the opening's listing looked at any file";
  for (const Case& c : cases) {
    if (std::string_view(c.name).starts_with("nothing")) {
      elsewhere([&] { c.change(root()); });
    } else {
      change_heard([&] { c.change(root()); });
    }
    const bool trusted = refresh();
    if (c.trusted) {
      EXPECT_EQ(trusted, *c.trusted) << c.name;
    }
    EXPECT_EQ(files, fresh_scan()) << c.name;
  }
  // Once every file has settled, a refresh that heard nothing answers the whole earlier listing
  // without reading a folder, and the refresh after it still starts from the right listing.
  settle();
  refresh();
  auto answer = parsed(host::load(app, token, listing));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ((*answer)["entries"], json::array({json::array({0, files.size()})}));
  files = resolve(files, *answer);
  listing = (*answer)["listing"];
  change_heard([&] { rewrite_keeping_times(root() / "Дни/0.md", "ДЕНЬ 0"); });
  EXPECT_TRUE(refresh());
  EXPECT_EQ(files, fresh_scan());
}

struct HeardWithALink : Heard {
  // A name of its own outside the journal, made before the opening's listing reads it.
  void before_opening() override { fs::create_hard_link(root() / "Дни/8.md", place.root / "outside.md"); }
};

// What the watcher cannot hear: a change under a second name of the file, and anything on a
// file system that is not local. Neither is taken on the watcher's word.
TEST_F(HeardWithALink, WhatTheWatcherCannotHearIsLookedAt) {
  refresh();
  elsewhere([&] { rewrite_keeping_times(place.root / "outside.md", "ДЕНЬ 8"); });
  refresh();
  EXPECT_EQ(files, fresh_scan()) << "changed under its other name";

  cache([](vault::ScanCache& cache) {
    cache.local = [](long) { return false; };
    return true;
  });
  refresh();
  elsewhere([&] { write_mapped(root() / "Дни/9.md", "ДЕНЬ 9"); });
  refresh();
  EXPECT_EQ(files, fresh_scan()) << "written through a mapping on a file system taken for a network one";
}

// The kernel's queue overflows while the watcher's thread is held up: the changes lost with it
// are still listed, and the watcher's word is taken again after that listing.
TEST_F(Heard, AnOverflowedQueueIsListedInFull) {
  refresh();
  hold();
  elsewhere([&] { put(root() / "Дни/0.md", "день 0, первая правка"); });
  wait_held();
  elsewhere([&] {
    // Alternating between two files, so that the kernel merges no two events into one.
    std::ofstream a(root() / "Дни/a.txt"), b(root() / "Дни/b.txt");
    for (int i = 0; i < 20000; ++i) {
      a << 'a' << std::flush;
      b << 'b' << std::flush;
    }
  });
  elsewhere([&] { rewrite_keeping_times(root() / "Дни/10.md", "ДЕНЬ 10"); });
  release();
  wait_for_reload();
  EXPECT_FALSE(refresh());
  EXPECT_EQ(files, fresh_scan());
  change_heard([&] { put(root() / "Дни/11.md", "день 11, правка"); });
  EXPECT_TRUE(refresh());
  EXPECT_EQ(files, fresh_scan());
}

}  // namespace
