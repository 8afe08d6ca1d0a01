#pragma once
// The update and restart commands the page calls through the bridge beside the eleven host
// commands: "plugin:updater|check", "plugin:updater|download_and_install", "plugin:process|restart".
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "answer.hpp"

namespace shell {

struct Updater {
  std::filesystem::path program;  // the running executable, as it was found at start
  std::vector<std::string> argv;  // what restart runs it with again
  std::function<void(const std::string& name, const nlohmann::ordered_json& payload)> emit;
  std::function<void(std::function<Answer()> work, std::function<void(Answer)> done)> run_blocking;
};

// Answers false, without replying, for a name that is not one of the three.
bool updater_command(Updater& updater, const std::string& name, const nlohmann::ordered_json& args,
                     std::function<void(Answer)> reply);

}  // namespace shell
