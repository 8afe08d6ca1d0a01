#pragma once
// A host for command tests: answers from a scripted chooser, keeps its data in one folder,
// drops every event, opens nothing and checks no spelling.
#include <filesystem>

#include "commands.hpp"
#include "scripted_chooser.hpp"
#include "shell/watcher.hpp"

inline host::Host quiet_host(ScriptedChooser& chooser, const std::filesystem::path& data) {
  return host::Host{{},
                    chooser,
                    data,
                    [](const std::string&, const host::json&) {},
                    [](const std::string&) -> Result<void> { return {}; },
                    [](bool, const std::vector<std::string>&) {},
                    shell::start_watch};
}

// A command's answer with its JSON text parsed, as the page reads it.
inline Result<host::json> parsed(const Answer& answer) {
  if (!answer) return fail(answer.error());
  return host::json::parse(*answer);
}
