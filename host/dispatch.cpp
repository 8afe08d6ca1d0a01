#include "dispatch.hpp"

#include <array>
#include <string_view>

#include "page_text.hpp"

namespace host {

namespace {

using Body = std::function<Answer(Host&, const json&)>;

struct Command {
  std::string_view name;
  bool blocking;
  Body body;
};

std::string arg_error(std::string_view command, std::string_view key, std::string_view problem) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(problem);
}

// Argument readers: each answers the value or the bridge's own argument error.
struct Args {
  std::string_view command;
  const json& object;

  Result<const json*> get(std::string_view key) const {
    if (!object.is_object()) return fail(arg_error(command, key, "arguments must be an object"));
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
      return fail(
          arg_error(command, key, "command " + std::string(command) + " missing required key " + std::string(key)));
    return &*it;
  }
  Result<std::string> string(std::string_view key) const {
    auto value = get(key);
    if (!value) return fail(value.error());
    if (!(*value)->is_string()) return fail(arg_error(command, key, "expected a string"));
    return (*value)->get<std::string>();
  }
  Result<bool> boolean(std::string_view key) const {
    auto value = get(key);
    if (!value) return fail(value.error());
    if (!(*value)->is_boolean()) return fail(arg_error(command, key, "expected a boolean"));
    return (*value)->get<bool>();
  }
  Result<std::uint64_t> unsigned_integer(std::string_view key) const {
    auto value = get(key);
    if (!value) return fail(value.error());
    const json& number = **value;
    if (!number.is_number_integer() || (!number.is_number_unsigned() && number.get<std::int64_t>() < 0))
      return fail(arg_error(command, key, "expected an unsigned integer"));
    return (*value)->get<std::uint64_t>();
  }
  // Absent or null: none.
  Result<std::optional<std::uint64_t>> optional_unsigned(std::string_view key) const {
    if (object.is_object()) {
      auto it = object.find(key);
      if (it == object.end() || it->is_null()) return std::optional<std::uint64_t>{};
    }
    auto value = unsigned_integer(key);
    if (!value) return fail(value.error());
    return std::optional<std::uint64_t>{*value};
  }
  Result<std::vector<std::string>> strings(std::string_view key) const {
    auto value = get(key);
    if (!value) return fail(value.error());
    if (!(*value)->is_array()) return fail(arg_error(command, key, "expected an array of strings"));
    std::vector<std::string> out;
    for (const auto& item : **value) {
      if (!item.is_string()) return fail(arg_error(command, key, "expected an array of strings"));
      out.push_back(item.get<std::string>());
    }
    return out;
  }
  Result<std::vector<vault::File>> files(std::string_view key) const {
    auto value = get(key);
    if (!value) return fail(value.error());
    if (!(*value)->is_array()) return fail(arg_error(command, key, "expected an array of files"));
    std::vector<vault::File> out;
    for (const auto& item : **value) {
      auto file = vault::file_from_json(item);
      if (!file) return fail(arg_error(command, key, file.error()));
      out.push_back(std::move(*file));
    }
    return out;
  }
};

// Unwraps every argument first, so a bad argument never reaches the command.
template <class... T>
Result<std::tuple<T...>> all(Result<T>... values) {
  std::string problem;
  ((problem.empty() && !values ? (void)(problem = values.error()) : (void)0), ...);
  if (!problem.empty()) return fail(problem);
  return std::tuple<T...>{std::move(*values)...};
}

template <class Tuple, class F>
Answer with(Result<Tuple> args, F&& body) {
  if (!args) return fail(args.error());
  return std::apply(body, std::move(*args));
}

const std::array<Command, 13> commands = {{
    {"choose", true,
     [](Host& h, const json& a) {
       Args in{"choose", a};
       return with(all(in.string("mode")), [&](const std::string& mode) { return select_folder(h, mode); });
     }},
    {"load", true,
     [](Host& h, const json& a) {
       Args in{"load", a};
       return with(all(in.string("token"), in.optional_unsigned("since")),
                   [&](const std::string& token, std::optional<std::uint64_t> since) { return load(h, token, since); });
     }},
    {"changed", true,
     [](Host& h, const json& a) {
       Args in{"changed", a};
       return with(
           all(in.string("token"), in.strings("paths")),
           [&](const std::string& token, const std::vector<std::string>& paths) { return changed(h, token, paths); });
     }},
    {"write", true,
     [](Host& h, const json& a) {
       Args in{"write", a};
       return with(
           all(in.string("token"), in.files("files")),
           [&](const std::string& token, const std::vector<vault::File>& files) { return write(h, token, files); });
     }},
    {"keep", true,
     [](Host& h, const json& a) {
       Args in{"keep", a};
       return with(all(in.string("token"), in.string("path"), in.string("text")),
                   [&](const std::string& token, const std::string& path, const std::string& text) {
                     return keep(h, token, path, text);
                   });
     }},
    {"settle", true,
     [](Host& h, const json& a) {
       Args in{"settle", a};
       return with(all(in.string("token"), in.string("path"), in.string("copy"), in.boolean("remove")),
                   [&](const std::string& token, const std::string& path, const std::string& copy, bool remove) {
                     return settle(h, token, path, copy, remove);
                   });
     }},
    {"pick", true,
     [](Host& h, const json& a) {
       Args in{"pick", a};
       return with(all(in.string("token"), in.boolean("note")),
                   [&](const std::string& token, bool note) { return pick(h, token, note); });
     }},
    {"history", false,
     [](Host& h, const json& a) {
       Args in{"history", a};
       return with(all(in.string("token"), in.string("id")),
                   [&](const std::string& token, const std::string& id) { return history(h, token, id); });
     }},
    {"show", false,
     [](Host& h, const json& a) {
       Args in{"show", a};
       return with(all(in.string("token"), in.boolean("attachments")),
                   [&](const std::string& token, bool attachments) { return show(h, token, attachments); });
     }},
    {"link", false,
     [](Host& h, const json& a) {
       Args in{"link", a};
       return with(all(in.unsigned_integer("index")), [&](std::uint64_t index) { return link(h, index); });
     }},
    // A text handed over by a later start of the program, taken once.
    {"capture", false, [](Host& h, const json&) { return capture(h); }},
    // Stops an update's download; answered at once, whether or not one was still under way.
    {"cancel", false,
     [](Host& h, const json& a) {
       Args in{"cancel", a};
       return with(all(in.unsigned_integer("rid")),
                   [&](std::uint64_t rid) -> Answer { return h.stop_download(rid) ? "true" : "false"; });
     }},
    // On the main thread, where the web view's context lives.
    {"spell", false,
     [](Host& h, const json& a) {
       Args in{"spell", a};
       return with(all(in.string("lang"), in.boolean("on")),
                   [&](const std::string& lang, bool on) { return spell(h, lang, on); });
     }},
}};

}  // namespace

bool dispatch(Host& host, const std::string& name, const json& args, Reply reply, const Runner& run_blocking) {
  if (name.size() < 4 || name.size() > 7) return false;
  for (const auto& command : commands) {
    if (command.name != name) continue;
    if (command.blocking) {
      run_blocking(
          // A worker's answer may be as large as the journal; it is narrowed where it was made.
          [&host, &command, args] {
            Answer answer = command.body(host, args);
            if (answer) narrow_for_page(*answer);
            return answer;
          },
          std::move(reply));
    } else {
      reply(command.body(host, args));
    }
    return true;
  }
  return false;
}

}  // namespace host
