/*
 * Checks cli::parse and the help and version texts. Argument lists go in without a program name,
 * and the returned Options are compared field by field: the action, the folder, the automation
 * flag, the captured text and the error message. The version test builds its expectation from the
 * same config constants as the program, so it follows the build's settings.
 */
#include "cli.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config.hpp"

namespace {

using Action = cli::Options::Action;

struct Case {
  const char* name;
  std::vector<std::string> args;
  Action action;
  std::optional<std::string> folder;
  bool automation;
  std::string error;  // a piece of the message
};

TEST(CommandLine, CaptureTakesTheNextArgumentAsItIs) {
  // A missing value and a missing option differ: a lone --capture gives an empty string, while /j
  // without the option gives no value. In the second argument's place even --help is text, so the
  // action stays run.
  const std::vector<std::pair<std::vector<std::string>, std::optional<std::string>>> cases = {
      {{"--capture", "Купить марки"}, "Купить марки"},
      {{"--capture"}, ""},
      {{"--capture", "--help"}, "--help"},
      {{"--capture", "-"}, "-"},
      {{"/j"}, std::nullopt},
  };
  for (const auto& [args, text] : cases) {
    const auto options = cli::parse(args);
    EXPECT_EQ(options.capture, text) << args.front();
    EXPECT_EQ(options.action, Action::run) << args.front();
  }
  // Only one argument is taken as the text: a is captured, and /j after it is still read as the
  // folder.
  EXPECT_EQ(cli::parse({"--capture", "a", "/j"}).folder, "/j");
}

TEST(CommandLine, ParsesOptionsAndTheFolder) {
  // The folder is compared for failing rows too: with /a and /b the first is kept beside the usage
  // error. Help given after --version wins, and /j after both is still recorded.
  const std::vector<Case> cases = {
      {"nothing", {}, Action::run, std::nullopt, false, ""},
      {"a folder", {"/j"}, Action::run, "/j", false, ""},
      {"automation and a folder", {"--automation", "j"}, Action::run, "j", true, ""},
      {"help wins over the rest", {"--version", "--help", "/j"}, Action::help, "/j", false, ""},
      {"short help", {"-h"}, Action::help, std::nullopt, false, ""},
      {"version", {"--version"}, Action::version, std::nullopt, false, ""},
      {"a lone dash is a folder name", {"-"}, Action::run, "-", false, ""},
      {"after -- a dash is a folder", {"--", "--help"}, Action::run, "--help", false, ""},
      {"unknown long option", {"--verbose"}, Action::usage_error, std::nullopt, false, "unknown option --verbose"},
      {"unknown short option", {"/j", "-x"}, Action::usage_error, "/j", false, "unknown option -x"},
      {"an option glued to a value", {"--help=1"}, Action::usage_error, std::nullopt, false, "--help=1"},
      {"two folders", {"/a", "/b"}, Action::usage_error, "/a", false, "only one folder"},
      {"an empty folder name", {""}, Action::usage_error, std::nullopt, false, "empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const cli::Options options = cli::parse(c.args);
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.folder, c.folder);
    EXPECT_EQ(options.automation, c.automation);
    // An empty piece would be found in any message, so rows without an error need the exact
    // comparison to prove that none was set.
    if (c.error.empty())
      EXPECT_EQ(options.error, "");
    else
      EXPECT_NE(options.error.find(c.error), std::string::npos) << options.error;
  }
}

TEST(CommandLine, HelpListsTheOptionsAndVersionNamesTheBuildAndHowItIsUpdated) {
  const std::string help = cli::help_text();
  for (const char* option : {"FOLDER", "--help", "-h", "--version", "--"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  EXPECT_EQ(help.find("--automation"), std::string::npos) << "an option for the tests alone";
  // The self_update flag is tested first, so the server's address matters only in a build that
  // updates itself.
  const std::string updates = !config::self_update            ? "by the system's package manager"
                              : config::update_server.empty() ? "turned off in this build"
                                                              : "from the update server";
  EXPECT_EQ(cli::version_text(), "Lumeth Day " + std::string(config::version) + "\nUpdates: " + updates + "\n");
}

}  // namespace
