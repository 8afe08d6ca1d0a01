// The command table against everything that names its commands outside it: the page's typed
// bridge, the UI tests' fake host and the README. A command added to the table alone, or to one
// of them alone, fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "dispatch.hpp"

namespace {

std::string source(const std::string& path) {
  std::ifstream in(std::string(LUMETH_SOURCE_DIR) + "/" + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const host::Command* row(std::string_view name) {
  const auto table = host::command_table();
  const auto found = std::find_if(table.begin(), table.end(), [&](const auto& c) { return c.name == name; });
  return found == table.end() ? nullptr : &*found;
}

// What host.ts sends for one command: the promised result and the argument keys, in order.
struct Typed {
  std::string result;
  std::vector<std::string> keys;
};

std::map<std::string, Typed> typed_bridge() {
  const std::string text = source("ui/foundation/host.ts");
  std::map<std::string, Typed> found;
  const std::regex function(R"(export function \w+\([^)]*\): Promise<(.+)> \{\n([\s\S]*?)\n\})");
  const std::regex call(R"re(invoke\("([^"]+)", \{([^}]*)\}(, \w+)?\))re");
  for (std::sregex_iterator it(text.begin(), text.end(), function), end; it != end; ++it) {
    const std::string body = (*it)[2];
    std::smatch sent;
    if (!std::regex_search(body, sent, call)) continue;
    Typed typed{(*it)[1], {}};
    std::stringstream keys(sent[2]);
    for (std::string key; std::getline(keys, key, ',');) {
      key = key.substr(0, key.find(':'));
      key.erase(0, key.find_first_not_of(' '));
      key.erase(key.find_last_not_of(' ') + 1);
      if (!key.empty()) typed.keys.push_back(key);
    }
    found[sent[1]] = typed;
  }
  return found;
}

TEST(CommandTable, NamesAreTheFixedBridgesForm) {
  // Journal commands in 4 to 7 lower-case letters, the update plugin's as plugin:<plugin>|<command>.
  const std::regex form(R"([a-z]{4,7}|plugin:[a-z]+\|[a-z_]+)");
  for (const auto& command : host::command_table())
    EXPECT_TRUE(std::regex_match(std::string(command.name), form)) << command.name;
}

TEST(CommandTable, TheTypedBridgeSendsEveryCommandAsTheTableDeclaresIt) {
  const auto typed = typed_bridge();
  for (const auto& command : host::command_table()) {
    const auto found = typed.find(std::string(command.name));
    ASSERT_NE(found, typed.end()) << command.name << " has no function in ui/foundation/host.ts";
    EXPECT_EQ(found->second.result, command.result) << command.name;
    std::vector<std::string> keys;
    for (const auto& arg : command.args) keys.emplace_back(arg.key);
    EXPECT_EQ(found->second.keys, keys) << command.name;
  }
  for (const auto& [name, _] : typed) EXPECT_TRUE(row(name)) << name << " is sent by host.ts but not in the table";
}

TEST(CommandTable, TheFakeHostAnswersOnlyCommandsOfTheTable) {
  const std::string text = source("ui/foundation/fakeHost.ts");
  const std::regex answered(R"|(case "([^"]+)":)|");
  int cases = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), answered), end; it != end; ++it, ++cases)
    EXPECT_TRUE(row((*it)[1].str())) << (*it)[1] << " in fakeHost.ts is not a command";
  EXPECT_GT(cases, 0) << "the fake host's answers were not found";
}

TEST(CommandTable, TheReadmeNamesEveryCommand) {
  const std::string text = source("README.md");
  for (const auto& command : host::command_table())
    EXPECT_NE(text.find("`" + std::string(command.name) + "`"), std::string::npos) << command.name;
}

}  // namespace
