#pragma once
// Blocking work on GLib's worker pool; the answer always comes back on the main thread.
#include <functional>

#include "answer.hpp"

namespace shell {

void run_blocking(std::function<Answer()> work, std::function<void(Answer)> done);

}  // namespace shell
