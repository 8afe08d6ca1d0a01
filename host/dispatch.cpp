/*
 * Matches a call from the page to a row of a static table, checks its JSON arguments against that
 * row's schema and runs the row's body. The arguments go through Values::read, which turns them
 * into typed values that the body then fetches by key. Main commands are checked, run and answered
 * before dispatch returns; worker commands go to the runner with the reply. A row with a claim is
 * checked and claimed on the caller's thread first, and its body is queued only if both pass.
 */
#include "dispatch.hpp"

#include <algorithm>

#include "page_text.hpp"

namespace host {

namespace {

// The argument errors' words are the fixed bridge's (GUIDE.md), which the page and the tests
// read: "invalid args `KEY` for command `NAME`: PROBLEM". A plugin's command names itself in them
// without its plugin ("check", not "plugin:updater|check").
std::string arg_error(std::string_view command, std::string_view key, std::string_view problem) {
  if (const auto bar = command.find('|'); bar != std::string_view::npos) command.remove_prefix(bar + 1);
  // A timeout of 700000 gives "invalid args `timeout` for command `check`: expected milliseconds
  // up to 600000".
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(problem);
}

// Goes in as the problem part of arg_error, so the command and key appear twice in the full
// message: "invalid args `mode` for command `choose`: command choose missing required key mode".
std::string missing(std::string_view command, std::string_view key) {
  return "command " + std::string(command) + " missing required key " + std::string(key);
}

// The argument at key, or nothing when it is absent or null.
const json* given(const json& args, std::string_view key) {
  // The pointer returned leads into args itself, so it holds only while args lives and is
  // unchanged.
  if (!args.is_object()) return nullptr;
  const auto it = args.find(key);
  return it == args.end() || it->is_null() ? nullptr : &*it;
}

// The unsigned test comes first so that a value above the int64 maximum is not read as signed and
// taken for a negative. A non-negative integer stored as signed passes too; -1 and 5.0 do not.
bool unsigned_number(const json& value) {
  return value.is_number_integer() && (value.is_number_unsigned() || value.get<std::int64_t>() >= 0);
}

// Works in two passes. The first switch settles the kinds with their own answer to an absent
// value, before args is even required to be an object; the rest then share the object and
// missing-key checks ahead of the second switch. Each kind must store the variant alternative its
// Values getter asks for, or std::get throws.
Result<Values::Value> read_one(std::string_view command, const Arg& arg, const json& args) {
  const json* value = given(args, arg.key);
  const auto problem = [&](std::string_view text) { return fail(arg_error(command, arg.key, text)); };
  switch (arg.kind) {
    case Kind::ignored:
      return Values::Value{};
    case Kind::milliseconds:
      // Arguments that are not an object also land here, since given finds nothing in them.
      if (!value) return Values::Value{std::uint64_t{12000}};
      // Both 0 and 600000 pass. The upper bound also lets the check command cast the number to
      // unsigned without losing any of it.
      if (!value->is_number_unsigned() || value->get<std::uint64_t>() > 600000)
        return problem("expected milliseconds up to 600000");
      return Values::Value{value->get<std::uint64_t>()};
    case Kind::handle:
      if (!value || !value->is_number_unsigned()) return problem("expected an update handle");
      return Values::Value{value->get<std::uint64_t>()};
    case Kind::channel:
      if (!value || !value->is_string()) return problem("expected a channel name");
      return Values::Value{value->get<std::string>()};
    case Kind::optional_unsigned:
      // Stores an empty optional rather than the blank value, because Values::optional reads that
      // alternative. Arguments that are not an object break out to the error below instead.
      if (args.is_object() && !value) return Values::Value{std::optional<std::uint64_t>{}};
      break;
    default:
      break;
  }
  if (!args.is_object()) return problem("arguments must be an object");
  if (!value) return problem(missing(command, arg.key));
  switch (arg.kind) {
    case Kind::string:
      if (!value->is_string()) return problem("expected a string");
      return Values::Value{value->get<std::string>()};
    case Kind::boolean:
      if (!value->is_boolean()) return problem("expected a boolean");
      return Values::Value{value->get<bool>()};
    case Kind::unsigned_integer:
      if (!unsigned_number(*value)) return problem("expected an unsigned integer");
      return Values::Value{value->get<std::uint64_t>()};
    case Kind::optional_unsigned:
      if (!unsigned_number(*value)) return problem("expected an unsigned integer");
      // Wrapped in an optional even when present: a bare number would be a different alternative
      // from the one Values::optional reads.
      return Values::Value{std::optional<std::uint64_t>{value->get<std::uint64_t>()}};
    case Kind::strings: {
      if (!value->is_array()) return problem("expected an array of strings");
      std::vector<std::string> out;
      // One wrong item refuses the whole list; an empty array is accepted and gives an empty list.
      for (const auto& item : *value) {
        if (!item.is_string()) return problem("expected an array of strings");
        out.push_back(item.get<std::string>());
      }
      return Values::Value{std::move(out)};
    }
    case Kind::files: {
      if (!value->is_array()) return problem("expected an array of files");
      std::vector<vault::File> out;
      for (const auto& item : *value) {
        auto file = vault::file_from_json(item);
        // The record's own error text becomes the problem, and no file of the list reaches the
        // command.
        if (!file) return problem(file.error());
        out.push_back(std::move(*file));
      }
      return Values::Value{std::move(out)};
    }
    default:
      // Not reached by the kinds above that lack a case here, as they have already returned from
      // the first switch.
      return Values::Value{};
  }
}

Answer boolean_text(bool value) { return value ? "true" : "false"; }

// Names: the fixed bridge names the journal commands in 4 to 7 lower-case letters and the update
// plugin's as "plugin:<plugin>|<command>"; a test holds every row to that.
const std::vector<Command> commands = {
    {"choose",
     Thread::worker,
     {{"mode", Kind::string}},
     "Opening | null",
     [](Host& h, Values& a) { return select_folder(h, a.string("mode")); }},
    {"load",
     Thread::worker,
     {{"token", Kind::string}, {"paths", Kind::ignored}, {"since", Kind::optional_unsigned}},
     "Difference",
     [](Host& h, Values& a) { return load(h, a.string("token"), a.optional("since")); }},
    {"changed",
     Thread::worker,
     {{"token", Kind::string}, {"paths", Kind::strings}},
     "Listing[]",
     [](Host& h, Values& a) { return changed(h, a.string("token"), a.strings("paths")); }},
    {"write",
     Thread::worker,
     {{"token", Kind::string}, {"files", Kind::files}},
     "File[]",
     [](Host& h, Values& a) { return write(h, a.string("token"), a.files("files")); }},
    {"keep",
     Thread::worker,
     {{"token", Kind::string}, {"path", Kind::string}, {"text", Kind::string}},
     "null",
     [](Host& h, Values& a) { return keep(h, a.string("token"), a.string("path"), a.string("text")); }},
    {"settle",
     Thread::worker,
     {{"token", Kind::string}, {"path", Kind::string}, {"copy", Kind::string}, {"remove", Kind::boolean}},
     "null",
     [](Host& h, Values& a) {
       return settle(h, a.string("token"), a.string("path"), a.string("copy"), a.boolean("remove"));
     }},
    {"history",
     Thread::main,
     {{"token", Kind::string}, {"id", Kind::string}},
     "Listing[]",
     [](Host& h, Values& a) { return history(h, a.string("token"), a.string("id")); }},
    {"pick",
     Thread::worker,
     {{"token", Kind::string}, {"note", Kind::boolean}},
     "[string, string] | null",
     [](Host& h, Values& a) { return pick(h, a.string("token"), a.boolean("note")); }},
    {"show",
     Thread::main,
     {{"token", Kind::string}, {"attachments", Kind::boolean}},
     "null",
     [](Host& h, Values& a) { return show(h, a.string("token"), a.boolean("attachments")); }},
    {"link",
     Thread::main,
     {{"index", Kind::unsigned_integer}},
     "null",
     [](Host& h, Values& a) { return link(h, a.number("index")); }},
    // On the main thread, where the web view's context lives.
    {"spell",
     Thread::main,
     {{"lang", Kind::string}, {"on", Kind::boolean}},
     "null",
     [](Host& h, Values& a) { return spell(h, a.string("lang"), a.boolean("on")); }},
    // A text handed over by a later start of the program, taken once.
    {"capture", Thread::main, {}, "{ text: string } | null", [](Host& h, Values&) { return capture(h); }},
    {"plugin:updater|check",
     Thread::worker,
     {{"timeout", Kind::milliseconds}},
     "FoundUpdate | null",
     [](Host& h, Values& a) { return h.check_update(static_cast<unsigned>(a.number("timeout"))); }},
    {"plugin:updater|download_and_install",
     Thread::worker,
     {{"rid", Kind::handle}, {"onEvent", Kind::channel}},
     "null",
     [](Host& h, Values& a) { return h.install_update(a.number("rid"), a.string("onEvent")); },
     // The download is claimed at once, so that a cancel right behind it finds it.
     [](Host& h, Values& a) -> std::optional<Answer> {
       // A reason from claim_update becomes the command's error and the body is not queued;
       // nullopt lets it go on. With Host's default, which refuses each handle, the call ends here
       // with no_updates.
       if (auto refused = h.claim_update(a.number("rid"))) return fail(*refused);
       return std::nullopt;
     }},
    // Stops an update's download; answered at once, whether or not one was still under way.
    {"cancel",
     Thread::main,
     {{"rid", Kind::unsigned_integer}},
     "boolean",
     [](Host& h, Values& a) { return boolean_text(h.stop_download(a.number("rid"))); }},
    {"plugin:process|restart", Thread::main, {}, "null", [](Host& h, Values&) { return h.restart(); }},
};

}  // namespace

// The key must be one the command's row lists, since the search result is used without a check for
// the end. A body and its row's args therefore have to change together.
Values::Value& Values::find(std::string_view key) {
  return std::find_if(values_.begin(), values_.end(), [&](const auto& value) { return value.first == key; })->second;
}

// A command with no arguments in its row yields empty values without looking at args, so even null
// is accepted for it.
Result<Values> Values::read(const Command& command, const json& args) {
  Values values;
  for (const auto& arg : command.args) {
    auto value = read_one(command.name, arg, args);
    if (!value) return fail(value.error());
    // The key is stored as a view of the table's string literal, not of the call's JSON, so the
    // values can outlive args and move to a worker.
    values.values_.emplace_back(arg.key, std::move(*value));
  }
  return values;
}

std::span<const Command> command_table() { return commands; }

bool dispatch(Host& host, const std::string& name, const json& args, Reply reply, const Runner& run_blocking) {
  // The whole name has to match, plugin prefix included: "check" alone finds no row.
  const auto command =
      std::find_if(commands.begin(), commands.end(), [&](const Command& row) { return row.name == name; });
  if (command == commands.end()) return false;
  // Holds host and the row by reference for work that may run later. The row lives in the static
  // table; host must outlast the queued work.
  const auto run = [&host, &command = *command](const json& given) -> Answer {
    auto values = Values::read(command, given);
    if (!values) return fail(values.error());
    return command.body(host, *values);
  };
  if (command->thread == Thread::main) {
    reply(run(args));
    return true;
  }
  // A worker's answer may be as large as the journal; it is narrowed where it was made.
  const auto narrowed = [](Answer answer) {
    // An error passes through unchanged; only a successful answer is narrowed.
    if (answer) narrow_for_page(*answer);
    return answer;
  };
  if (!command->claim) {
    // Takes a copy of args, because the caller's reference need not last until the worker runs.
    // The arguments are read there too, so an argument error also arrives through the runner's
    // reply.
    run_blocking([run, args, narrowed] { return narrowed(run(args)); }, std::move(reply));
    return true;
  }
  // Read here rather than on the worker because the claim needs the values now; the same values
  // then move into the queued work and are not read twice.
  auto values = Values::read(*command, args);
  // Holds either the argument error or the claim's own answer, so wrong arguments never reach the
  // claim.
  std::optional<Answer> refused = values ? command->claim(host, *values) : fail(values.error());
  if (refused) {
    reply(std::move(*refused));
    return true;
  }
  // Mutable because the body takes its values by non-const reference and may move out of them.
  run_blocking([&host, &command = *command, values = std::move(*values),
                narrowed]() mutable { return narrowed(command.body(host, values)); },
               std::move(reply));
  return true;
}

}  // namespace host
