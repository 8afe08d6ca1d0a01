// Any JSON as a command's arguments: the argument checks refuse what is malformed with an answer
// and never crash, for each command of the table. No journal is open, so nothing on disk is touched.
#include <cstdint>
#include <string_view>

#include "dispatch.hpp"
#include "quiet_host.hpp"
#include "scripted_chooser.hpp"
#include "temp_folder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TempFolder place;
  static ScriptedChooser chooser;
  static host::Host app = quiet_host(chooser, place.root / "data");
  const auto args = host::json::parse(data, data + size, nullptr, false);
  if (args.is_discarded()) return 0;
  const host::Runner inline_runner = [](std::function<Answer()> work, host::Reply reply) { reply(work()); };
  for (const auto& command : host::command_table()) {
    bool answered = false;
    const bool handled = host::dispatch(
        app, std::string(command.name), args, [&](Answer) { answered = true; }, inline_runner);
    if (!handled || !answered) __builtin_trap();
  }
  return 0;
}
