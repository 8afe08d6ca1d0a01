#pragma once
// What the host asks of a folder watcher; the shell hands in its inotify watcher
// (shell/watcher.hpp), so that the journal's session holds one without knowing how it watches.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "result.hpp"

namespace host {

struct WatchEvent {
  bool error = false;                        // queue overflow or a failing watcher: reload everything
  std::vector<std::filesystem::path> paths;  // absolute paths, in the order reported
};

// A running watch; destroying it stops the notifications.
class Watching {
 public:
  // Whether every notification the kernel queued before the call has reached the handler, and
  // every folder of the tree has been watched all along; any thread.
  virtual bool caught_up() const = 0;
  virtual ~Watching() = default;
};

// Called on the watcher's own thread, one event at a time; it must not destroy the watcher.
using WatchHandler = std::function<void(const WatchEvent&)>;

// Starts watching root and the folders below it, except below the folders directly in root named
// in shallow, which are watched themselves alone.
using StartWatch = std::function<Result<std::unique_ptr<Watching>>(
    const std::filesystem::path& root, const std::vector<std::string>& shallow, WatchHandler handler)>;

}  // namespace host
