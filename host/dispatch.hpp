#pragma once
// The command table: every command the bridge answers, with its thread, its arguments and the
// type of its result, and the one dispatcher over it.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "answer.hpp"
#include "commands.hpp"

namespace host {

using Reply = std::function<void(Answer)>;
using Runner = std::function<void(std::function<Answer()> work, Reply reply)>;

// Worker: the command touches the disk, opens a dialog or goes to the network, so it runs on the
// worker pool and its answer is narrowed there (page_text.hpp). Main: it answers at once on the
// main thread, where the web view lives.
enum class Thread { main, worker };

enum class Kind {
  string,
  boolean,
  unsigned_integer,
  optional_unsigned,  // absent or null: none
  strings,
  files,  // vault::File records
  // The page sends it and the host takes no notice of it (load's `paths`, which the page and the
  // benchmarks have always sent empty).
  ignored,
  // The update commands' arguments, checked as the update plugin the page's calls were written
  // for checks them, each with one problem text for every way it can be wrong.
  milliseconds,  // optional, at most 600000; 12000 when absent
  handle,        // an update's handle: an unsigned integer
  channel,       // the name of the events a download reports under: a string
};

struct Arg {
  std::string_view key;
  Kind kind;
};

struct Command;

// A command's arguments after they passed its schema, by key, in the kinds it names.
class Values {
 public:
  using Value = std::variant<std::monostate, std::string, bool, std::uint64_t, std::optional<std::uint64_t>,
                             std::vector<std::string>, std::vector<vault::File>>;
  std::string& string(std::string_view key) { return std::get<std::string>(find(key)); }
  bool boolean(std::string_view key) { return std::get<bool>(find(key)); }
  std::uint64_t number(std::string_view key) { return std::get<std::uint64_t>(find(key)); }
  std::optional<std::uint64_t> optional(std::string_view key) {
    return std::get<std::optional<std::uint64_t>>(find(key));
  }
  std::vector<std::string>& strings(std::string_view key) { return std::get<std::vector<std::string>>(find(key)); }
  std::vector<vault::File>& files(std::string_view key) { return std::get<std::vector<vault::File>>(find(key)); }

  // Reads every argument of the command's schema, in its order; the first one that is wrong
  // answers the bridge's argument error and the command never runs.
  static Result<Values> read(const Command& command, const json& args);

 private:
  Value& find(std::string_view key);
  std::vector<std::pair<std::string_view, Value>> values_;
};

struct Command {
  std::string_view name;
  Thread thread;
  std::vector<Arg> args;
  // The TypeScript type the page's typed bridge (ui/foundation/host.ts) promises for the result.
  std::string_view result;
  Answer (*body)(Host& host, Values& args);
  // For a worker command: run on the main thread before the body is queued; an answer here is
  // the command's, and the body never runs.
  std::optional<Answer> (*claim)(Host& host, Values& args) = nullptr;
};

// Every command, in the order the README names them.
std::span<const Command> command_table();

// Hands a call to its command. Answers false, without replying, for a name that is not in the
// table, so the shell can answer with its own unknown-command error. Worker commands go to
// run_blocking; the others run at once on the caller's thread.
bool dispatch(Host& host, const std::string& name, const nlohmann::ordered_json& args, Reply reply,
              const Runner& run_blocking);

}  // namespace host
