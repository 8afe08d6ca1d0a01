#pragma once
// Blocking work on GLib's worker pool; the answer always comes back on the main thread.
#include <functional>

#include <nlohmann/json.hpp>

#include "../result.hpp"

namespace shell {

using Answer = Result<nlohmann::ordered_json>;

void run_blocking(std::function<Answer()> work, std::function<void(Answer)> done);

}  // namespace shell
