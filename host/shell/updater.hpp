#pragma once
// The update and restart commands the page calls through the bridge beside the eleven host
// commands: "plugin:updater|check", "plugin:updater|download_and_install", "plugin:process|restart".
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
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

// Where this program's updates come from: "server" (its own checks against the update server),
// "package" (a build for a package manager, which never updates itself) or "off" (a build with
// no update server, unless the environment names one). Decided at start; the page is told.
std::string_view update_source();

// Stops the download of the update with this handle, which then fails and leaves no file;
// false when none is under way. Once the package is downloaded it is too late.
bool stop_download(std::uint64_t rid);

// Answers false, without replying, for a name that is not one of the three.
bool updater_command(Updater& updater, const std::string& name, const nlohmann::ordered_json& args,
                     std::function<void(Answer)> reply);

}  // namespace shell
