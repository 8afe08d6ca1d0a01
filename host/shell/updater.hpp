#pragma once
// The work of the update and restart commands ("plugin:updater|check",
// "plugin:updater|download_and_install", `cancel`, "plugin:process|restart"), handed to the host
// (commands.hpp); their names and arguments are in the command table (dispatch.cpp).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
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
};

// Where this program's updates come from: "server" (its own checks against the update server),
// "package" (a build for a package manager, which never updates itself) or "off" (a build with
// no update server, unless the environment names one). Decided at start; the page is told.
std::string_view update_source();

// Stops the download of the update with this handle, which then fails and leaves no file;
// false when none is under way. Once the package is downloaded it is too late.
bool stop_download(std::uint64_t rid);

// The newest release when it is newer than this program, with the handle it is installed by.
// On a worker.
Answer check_update(unsigned timeout_ms);

// Takes the release a check found under this handle for installing, before its download is
// queued, so that a `cancel` sent at once already stops it; the reason when it cannot be.
// On the main thread.
std::optional<std::string> claim_update(std::uint64_t rid);

// Downloads, verifies and installs the release claimed under this handle, telling the page how
// it goes in events named channel. On a worker, after claim_update.
Answer install_update(Updater& updater, std::uint64_t rid, const std::string& channel);

// Runs the installed program in this one's place; answers only when it cannot.
Answer restart(const Updater& updater);

}  // namespace shell
