#include "heard.hpp"

#include <chrono>
#include <thread>
#include <utility>

namespace vault {

namespace {

// The watcher's thread handles what the kernel queued within microseconds, unless the machine
// keeps it from running; past this a listing looks at every file rather than wait, which costs
// a 200,000-entry journal some 230 ms.
constexpr int catch_up_tries = 100;
constexpr auto catch_up_pause = std::chrono::milliseconds(1);

}  // namespace

void Heard::changed(const std::vector<std::string>& paths) {
  std::lock_guard lock(mutex_);
  paths_.insert(paths.begin(), paths.end());
}

void Heard::lost() {
  std::lock_guard lock(mutex_);
  lost_ = true;
}

void Heard::watching(std::function<bool()> caught_up) {
  std::lock_guard lock(mutex_);
  caught_up_ = std::move(caught_up);
}

std::optional<std::unordered_set<std::string>> Heard::take() {
  std::function<bool()> caught_up;
  {
    std::lock_guard lock(mutex_);
    caught_up = caught_up_;
  }
  // Outside the lock: the watcher's thread needs it to hand over what it is handling.
  bool heard_all = false;
  for (int i = 0; caught_up && i < catch_up_tries && !(heard_all = caught_up()); ++i) {
    std::this_thread::sleep_for(catch_up_pause);
  }
  std::lock_guard lock(mutex_);
  heard_all = heard_all && !lost_;
  // What is still queued is handed over later, into what the next listing takes.
  lost_ = !caught_up_;
  auto paths = std::exchange(paths_, {});
  if (!heard_all) return std::nullopt;
  return paths;
}

}  // namespace vault
