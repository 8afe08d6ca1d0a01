#pragma once
// A recursive folder watcher over inotify, on a thread of its own. Folders created
// later are watched too; access-only notifications are never reported.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "result.hpp"
#include "watching.hpp"

namespace shell {

using WatchEvent = host::WatchEvent;

class Watcher : public host::Watching {
 public:
  // Called on the watcher's own thread, one event at a time; it must not destroy the watcher.
  using Handler = std::function<void(const WatchEvent&)>;
  // Fails when inotify cannot be started or the root cannot be watched. The folders directly
  // in root named in shallow are watched themselves but nothing below them is; any other
  // folder that cannot be watched is left out and the rest stays live.
  static Result<std::unique_ptr<Watcher>> start(const std::filesystem::path& root,
                                                const std::vector<std::string>& shallow, Handler handler);
  ~Watcher() override = default;  // stops notifications and joins the thread
};

// Watcher::start as the host is handed it (host::StartWatch).
inline Result<std::unique_ptr<host::Watching>> start_watch(const std::filesystem::path& root,
                                                           const std::vector<std::string>& shallow,
                                                           host::WatchHandler handler) {
  auto started = Watcher::start(root, shallow, std::move(handler));
  if (!started) return fail(started.error());
  return std::unique_ptr<host::Watching>(std::move(*started));
}

}  // namespace shell
