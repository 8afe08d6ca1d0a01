#pragma once
// The command table: names, argument checks, and which thread runs each command.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "answer.hpp"
#include "commands.hpp"

namespace host {

using Reply = std::function<void(Answer)>;
using Runner = std::function<void(std::function<Answer()> work, Reply reply)>;

// Hands a call to one of the twelve commands or `cancel` (an update's download). Answers false,
// without replying, for a name that is not ours, so the shell can answer with its own
// unknown-command error. Worker commands go to run_blocking, and their answers take the page's
// narrowest form there; the others run at once on the caller's thread.
bool dispatch(Host& host, const std::string& name, const nlohmann::ordered_json& args, Reply reply,
              const Runner& run_blocking);

}  // namespace host
