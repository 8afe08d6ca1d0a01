#pragma once
// A recursive folder watcher over inotify, on a thread of its own. Folders created
// later are watched too; access-only notifications are never reported.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "result.hpp"

namespace shell {

struct WatchEvent {
  bool error = false;                        // queue overflow or a failing watcher: reload everything
  std::vector<std::filesystem::path> paths;  // absolute paths, in the order reported
};

class Watcher {
 public:
  // Called on the watcher's own thread, one event at a time; it must not destroy the watcher.
  using Handler = std::function<void(const WatchEvent&)>;
  // Fails when inotify cannot be started or the root cannot be watched. The folders directly
  // in root named in shallow are watched themselves but nothing below them is; any other
  // folder that cannot be watched is left out and the rest stays live.
  static Result<std::unique_ptr<Watcher>> start(const std::filesystem::path& root, std::vector<std::string> shallow,
                                                Handler handler);
  // Whether every notification the kernel queued before the call has reached the handler, and
  // every folder of the tree has been watched all along; any thread.
  virtual bool caught_up() const = 0;
  virtual ~Watcher() = default;  // stops notifications and joins the thread
};

}  // namespace shell
