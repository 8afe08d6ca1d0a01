#include "shell/watcher.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "os.hpp"

namespace shell {

namespace {

namespace fs = std::filesystem;

// Content, name and removal changes only: opening, reading and closing unchanged files
// must stay silent.
constexpr std::uint32_t watched_events = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO |
                                         IN_DELETE_SELF | IN_MOVE_SELF | IN_CLOSE_WRITE;
// A folder swapped for a symbolic link between listing and watching is never followed.
constexpr std::uint32_t watch_mask = watched_events | IN_DONT_FOLLOW | IN_ONLYDIR;

// A folder that disappeared while it was being walked is simply not there to watch.
bool vanished(int code) { return code == ENOENT || code == ENOTDIR; }

bool under(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

class InotifyWatcher final : public Watcher {
 public:
  InotifyWatcher(fs::path root, const std::vector<std::string>& shallow, Handler handler, os::Fd inotify, os::Fd wake)
      : root_(std::move(root)), handler_(std::move(handler)), inotify_(std::move(inotify)), wake_(std::move(wake)) {
    for (const auto& name : shallow) shallow_.push_back(root_ / name);
  }

  ~InotifyWatcher() override {
    if (thread_.joinable()) {
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t written = write(wake_.get(), &one, sizeof one);
      thread_.join();
    }
  }

  InotifyWatcher(const InotifyWatcher&) = delete;
  InotifyWatcher& operator=(const InotifyWatcher&) = delete;

  // Watches folder and every folder below it; 0 or the errno of a failure to watch folder
  // itself. A folder below it that cannot be watched (the watch limit, a permission) is left
  // out. With found set, everything already inside is listed there, so that what appeared
  // before the watches existed is still reported.
  int watch_tree(const fs::path& folder, std::vector<fs::path>* found) {
    if (below_shallow(folder)) return 0;
    std::vector<fs::path> pending{folder};
    std::unordered_set<int> seen;  // a bind mount can show a folder inside itself
    while (!pending.empty()) {
      const fs::path current = std::move(pending.back());
      pending.pop_back();
      const int wd = inotify_add_watch(inotify_.get(), current.c_str(), watch_mask);
      if (wd < 0) {
        const int code = errno;
        if (!vanished(code)) deaf_ = true;
        if (current == folder) return code;
        continue;
      }
      if (!seen.insert(wd).second) continue;
      // Re-watching a folder that was renamed answers its old descriptor: the new path wins.
      folders_[wd] = current;
      const bool descend = std::find(shallow_.begin(), shallow_.end(), current) == shallow_.end();
      if (found || descend) list_into(current, descend, found, pending);
    }
    return 0;
  }

  // What lies in one folder: everything into found, when set, and the folders below it into
  // pending, when descending. Read with readdir, since a folder of entries may hold tens of
  // thousands of files and only its folders need a path of their own.
  static void list_into(const fs::path& current, bool descend, std::vector<fs::path>* found,
                        std::vector<fs::path>& pending) {
    auto dir = os::open_at(AT_FDCWD, current.c_str(), O_RDONLY | O_DIRECTORY);
    if (!dir) return;
    // A folder's link count is two plus its folders on the file systems that keep it (ext4,
    // XFS, tmpfs; btrfs says 1): a folder of 100,000 entries and no folders need not be read.
    struct stat self;
    if (!found && ::fstat(dir->get(), &self) == 0 && self.st_nlink == 2) return;
    auto names = os::Listing::of(dir->get());
    if (!names) return;
    for (;;) {
      auto entry = names->next();
      if (!entry || !*entry) return;
      const char* name = (*entry)->d_name;
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
      unsigned char type = (*entry)->d_type;
      if (type == DT_UNKNOWN) {
        if (const auto info = os::stat_at(dir->get(), name)) type = static_cast<unsigned char>(IFTODT(info->st_mode));
      }
      if (found) found->push_back(current / name);
      if (descend && type == DT_DIR) pending.push_back(current / name);
    }
  }

  void begin() {
    thread_ = std::thread([this] { run(); });
  }

  bool caught_up() const override {
    if (deaf_) return false;
    int queued = 0;
    if (ioctl(inotify_.get(), FIONREAD, &queued) != 0 || queued != 0) return false;
    // Read after the queue: events read from it before are handled once the count is even.
    return reading_ % 2 == 0;
  }

  // Whether path lies inside one of the folders watched without what is below them.

  bool below_shallow(const fs::path& path) const {
    for (const auto& top : shallow_) {
      if (path != top && under(path, top)) return true;
    }
    return false;
  }

 private:
  struct Move {
    std::uint32_t cookie;
    fs::path path;
    bool folder;
  };

  void run() {
    alignas(inotify_event) char buffer[64 * 1024];
    pollfd fds[2] = {{inotify_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
    for (;;) {
      if (os::retry([&] { return poll(fds, 2, -1); }) < 0) return stop_on_error();
      if (fds[1].revents != 0) return;
      if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return stop_on_error();
      ++reading_;  // odd from before the read until what it read has been handled
      const ssize_t length = read(inotify_.get(), buffer, sizeof buffer);
      if (length < 0) {
        if (errno == EAGAIN || errno == EINTR) {
          ++reading_;
          continue;
        }
        return stop_on_error();
      }
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        handle(*event);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
      // The kernel queues both halves of a rename together; a half left alone at the end
      // of a read is a move out of the tree.
      finish_move();
      ++reading_;
    }
  }

  void stop_on_error() {
    deaf_ = true;
    report_error();
  }

  void report_error() {
    pending_move_.reset();
    handler_(WatchEvent{.error = true, .paths = {}});
  }

  void handle(const inotify_event& event) {
    if (event.mask & IN_Q_OVERFLOW) {
      // Creations and renames of folders may be among the lost events: watch anew.
      finish_move();
      watch_tree(root_, nullptr);
      return report_error();
    }
    if (event.mask & IN_IGNORED) {
      folders_.erase(event.wd);
      return;
    }
    const auto watched = folders_.find(event.wd);
    if (watched == folders_.end()) return;
    const fs::path path = event.len > 0 ? watched->second / event.name : watched->second;
    const bool folder = (event.mask & IN_ISDIR) != 0;

    if ((event.mask & IN_MOVED_TO) && pending_move_ && pending_move_->cookie == event.cookie) {
      fs::path old = std::move(pending_move_->path);
      pending_move_.reset();
      if (folder) rewatch(path, nullptr);
      handler_(WatchEvent{.error = false, .paths = {std::move(old), path}});
      return;
    }
    finish_move();
    if (event.mask & IN_MOVED_FROM) {
      pending_move_ = Move{event.cookie, path, folder};
      return;
    }
    if (event.mask & IN_MOVED_TO) {
      if (folder) rewatch(path, nullptr);
      // Arrived from outside the tree: root's parent stands for the unknown old path.
      handler_(WatchEvent{.error = false, .paths = {root_.parent_path(), path}});
      return;
    }
    if (folder && (event.mask & IN_CREATE)) {
      std::vector<fs::path> found;
      rewatch(path, &found);
      handler_(WatchEvent{.error = false, .paths = {path}});
      for (auto& inside : found) handler_(WatchEvent{.error = false, .paths = {std::move(inside)}});
      return;
    }
    handler_(WatchEvent{.error = false, .paths = {path}});
  }

  // A folder that appeared in the tree; when it cannot be watched, changes inside it
  // would go unseen, so the handler is told to reload everything.
  void rewatch(const fs::path& folder, std::vector<fs::path>* found) {
    const int code = watch_tree(folder, found);
    if (code != 0 && !vanished(code)) report_error();
  }

  // A rename whose other half never came: the name left the tree.
  void finish_move() {
    if (!pending_move_) return;
    Move move = std::move(*pending_move_);
    pending_move_.reset();
    if (move.folder) unwatch(move.path);
    handler_(WatchEvent{.error = false, .paths = {std::move(move.path)}});
  }

  void unwatch(const fs::path& folder) {
    for (auto it = folders_.begin(); it != folders_.end();) {
      if (under(it->second, folder)) {
        inotify_rm_watch(inotify_.get(), it->first);
        it = folders_.erase(it);
      } else {
        ++it;
      }
    }
  }

  const fs::path root_;
  std::vector<fs::path> shallow_;  // folders watched without what is below them
  const Handler handler_;
  const os::Fd inotify_;
  const os::Fd wake_;
  std::atomic<bool> deaf_ = false;  // a folder went unwatched, or the thread stopped on an error
  std::atomic<std::uint64_t> reading_ = 0;
  std::unordered_map<int, fs::path> folders_;  // watch descriptor -> folder; watcher thread only
  std::optional<Move> pending_move_;
  std::thread thread_;
};

}  // namespace

Result<std::unique_ptr<Watcher>> Watcher::start(const fs::path& root, const std::vector<std::string>& shallow,
                                                Handler handler) {
  os::Fd inotify(inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
  if (!inotify) return fail(os::err(errno));
  os::Fd wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!wake) return fail(os::err(errno));
  auto watcher =
      std::make_unique<InotifyWatcher>(root, shallow, std::move(handler), std::move(inotify), std::move(wake));
  if (const int code = watcher->watch_tree(root, nullptr)) return fail(os::err(code));
  watcher->begin();
  return std::unique_ptr<Watcher>(std::move(watcher));
}

}  // namespace shell
