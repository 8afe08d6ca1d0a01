#pragma once
// The command line: options, the optional journal folder, and the texts of --help and --version.
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct Options {
  enum class Action { run, help, version, usage_error };
  Action action = Action::run;
  bool automation = false;            // let WebKitWebDriver drive the window
  std::optional<std::string> folder;  // a journal to open, as given
  // A text for the Inbox of the open journal; empty: the quick capture is to open.
  std::optional<std::string> capture;
  std::string error;  // what is wrong with the command line, for usage_error
};

// The arguments after the program name.
Options parse(const std::vector<std::string>& args);

std::string help_text();
std::string version_text();

}  // namespace cli
