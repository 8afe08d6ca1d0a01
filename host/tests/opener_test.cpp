/*
 * Checks which desktop opener gets a folder, in what order, and which error comes back when none
 * succeeds. Each case fills a fresh folder with shell scripts, makes it the whole PATH, calls
 * shell::open_target and compares the arguments the scripts recorded.
 */
#include "shell/opener.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>

#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

// A folder of fake openers that becomes the whole PATH for one test.
class FakeOpeners {
 public:
  FakeOpeners() : saved_(std::getenv("PATH") ? std::getenv("PATH") : "") { setenv("PATH", bin_.root.c_str(), 1); }
  ~FakeOpeners() { setenv("PATH", saved_.c_str(), 1); }

  // An opener that records its arguments, one a line, and exits with status.
  void add(const std::string& name, int status) {
    const fs::path script = bin_.root / name;
    const fs::path record = bin_.root / (name + ".args");
    // The script uses only shell built-ins, since PATH leads to no other tools. It appends, so a
    // second call would show up as extra lines.
    bin_.put(name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record.string() + "'; done\nexit " +
                       std::to_string(status) + "\n");
    chmod(script.c_str(), 0755);
  }

  // What the opener was called with; empty when it never ran.
  std::string called(const std::string& name) const {
    return fs::exists(bin_.root / (name + ".args")) ? bin_.get(name + ".args") : "";
  }

 private:
  TempFolder bin_;
  std::string saved_;
};

struct Case {
  const char* name;
  std::map<std::string, int> openers;  // present on PATH, with their exit status
  std::string error;                   // empty: success expected
  std::map<std::string, std::string> calls;
};

TEST(OpenTarget, TriesOpenersInTurn) {
  // The space shows that the path arrives as one argument: split, it would be recorded on two
  // lines.
  const std::string target = "/home/user/My Journal";
  // When every opener fails, the first one tried gives the reason: xdg-open exiting with 1 and
  // wslview with 4 reports status 1. In the last case "os error 2" is the missing xdg-open, not
  // gio's exit status 2.
  const std::vector<Case> cases = {
      {"xdg-open succeeds", {{"xdg-open", 0}, {"gio", 0}}, "", {{"xdg-open", target + "\n"}, {"gio", ""}}},
      {"xdg-open fails, gio opens",
       {{"xdg-open", 3}, {"gio", 0}},
       "",
       {{"xdg-open", target + "\n"}, {"gio", "open\n" + target + "\n"}}},
      {"xdg-open missing, kde-open succeeds",
       {{"kde-open", 0}, {"wslview", 0}},
       "",
       {{"kde-open", target + "\n"}, {"wslview", ""}}},
      {"all missing", {}, "No such file or directory (os error 2)", {}},
      {"all fail: the first one's reason",
       {{"xdg-open", 1}, {"wslview", 4}},
       "xdg-open exited with status 1",
       {{"xdg-open", target + "\n"}, {"wslview", target + "\n"}}},
      {"no application for folders, the fallbacks missing",
       {{"xdg-open", 3}},
       "xdg-open found no application to open " + target,
       {}},
      {"the application chosen fails",
       {{"xdg-open", 4}},
       "the application xdg-open chose could not open " + target,
       {}},
      {"xdg-open missing, the others fail", {{"gio", 2}}, "No such file or directory (os error 2)", {}},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so no script or record carries over.
    FakeOpeners fakes;
    for (const auto& [name, status] : c.openers) fakes.add(name, status);
    const auto opened = shell::open_target(target);
    if (c.error.empty()) {
      EXPECT_TRUE(opened) << c.name << ": " << opened.error();
    } else {
      // ASSERT, because error() may be read only from a failed result.
      ASSERT_FALSE(opened) << c.name;
      EXPECT_EQ(opened.error(), c.error) << c.name;
    }
    for (const auto& [name, args] : c.calls) EXPECT_EQ(fakes.called(name), args) << c.name << ": " << name;
  }
}

}  // namespace
