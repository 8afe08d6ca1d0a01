/*
 * Turns the program's arguments into one Options value in a single left-to-right pass, and builds
 * the texts for help and version. Nothing is printed or opened here: a refused command line comes
 * back as the action usage_error with its message. Two flags carry state between arguments, one
 * for a text still due and one for the end of options.
 */
#include "cli.hpp"

#include "config.hpp"

namespace cli {

// An error ends the pass at once and outranks help and version, but fields set before it keep
// their values.
Options parse(const std::vector<std::string>& args) {
  Options options;
  auto refuse = [&](std::string error) {
    options.action = Options::Action::usage_error;
    options.error = std::move(error);
    return options;
  };
  bool only_folders = false;
  bool capture_next = false;
  for (const auto& arg : args) {
    if (capture_next) {
      // The text after --capture is the person's words, whatever they begin with.
      capture_next = false;
      options.capture = arg;
    } else if (!only_folders && arg == "--capture") {
      capture_next = true;
      // Stays empty when no argument follows, which asks for the quick capture; a second --capture
      // later on replaces the first text.
      options.capture = "";
    } else if (!only_folders && arg == "--") {
      only_folders = true;
    } else if (!only_folders && (arg == "-h" || arg == "--help")) {
      options.action = Options::Action::help;
    } else if (!only_folders && arg == "--version") {
      // Help wins over version in either order.
      if (options.action != Options::Action::help) options.action = Options::Action::version;
    } else if (!only_folders && arg == "--automation") {
      options.automation = true;
    } else if (!only_folders && arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short to get here and is taken as a folder name.
      return refuse("unknown option " + arg);
    } else if (arg.empty()) {
      return refuse("the folder name is empty");
    } else if (options.folder) {
      return refuse("only one folder can be opened, got " + *options.folder + " and " + arg);
    } else {
      options.folder = arg;
    }
  }
  return options;
}

std::string help_text() {
  return "Usage: lumeth-day [OPTION...] [FOLDER]\n"
         "A journal and day planner kept in a folder of Markdown files.\n"
         "\n"
         "  FOLDER         open the journal in this folder (instead of the one used last)\n"
         "  --capture [TEXT]\n"
         "                 add TEXT to the Inbox of the open journal; without TEXT, open the\n"
         "                 quick capture\n"
         "  -h, --help     show this help and exit\n"
         "  --version      show the version and exit\n"
         "  --             treat every later argument as a folder\n"
         "\n"
         "When Lumeth Day is already running, starting it again brings its window forward;\n"
         "with a FOLDER, that window opens the folder.\n";
}

// Where self-update is off, the server setting makes no difference to the text.
std::string version_text() {
  // The second line says how this build is updated, which a bug report wants to know.
  const char* updates = !config::self_update            ? "by the system's package manager"
                        : config::update_server.empty() ? "turned off in this build"
                                                        : "from the update server";
  return std::string(config::product) + " " + std::string(config::version) + "\nUpdates: " + updates + "\n";
}

}  // namespace cli
