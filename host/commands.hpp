#pragma once
// The host's command bodies. They take plain values and answer the JSON text of their result or
// one error string, so they run the same under the window and under the tests; what needs the
// desktop (the chooser, the watcher, the opener, the web view, the updater) is handed in.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "answer.hpp"
#include "choosing.hpp"
#include "result.hpp"
#include "session.hpp"
#include "vault.hpp"
#include "watching.hpp"

namespace host {

using json = nlohmann::ordered_json;

// A folder named on the command line: the next "resume" opens it in place of the remembered one.
class Requested {
 public:
  void set(fs::path folder);
  std::optional<fs::path> take();

 private:
  std::mutex lock_;
  std::optional<fs::path> folder_;
};

// A text a later start of the program handed over for the Inbox, kept until the page takes it.
class Captures {
 public:
  void set(std::string text);
  std::optional<std::string> take();

 private:
  std::mutex lock_;
  std::optional<std::string> text_;
};

// The journal open now and the one open before it, for "back": a new folder the person chose
// not to start in gives the view back to the journal that was open.
class Openings {
 public:
  void opened(fs::path root);
  void closed();
  std::optional<fs::path> previous();

 private:
  std::mutex lock_;
  std::optional<fs::path> current_;
  std::optional<fs::path> previous_;
};

inline constexpr const char* no_updates = "updates are turned off in this build";

struct Host {
  JournalState journal;
  Chooser& chooser;
  fs::path data_dir;                                                              // holds journal.json
  std::function<void(const std::string& name, const json& payload)> emit;         // to the page, any thread
  std::function<Result<void>(const std::string& target)> open;                    // the desktop opener
  std::function<void(bool on, const std::vector<std::string>& languages)> spell;  // the spell checker
  StartWatch watch;                                                               // the folder watcher
  Requested requested{};
  Openings openings{};
  Captures captures{};
  // The update and restart commands' work (shell/updater.hpp); a host without an updater, as
  // under the tests, has updates turned off.
  std::function<Answer(unsigned timeout_ms)> check_update = [](unsigned) -> Answer { return fail(no_updates); };
  // On the main thread before install_update is queued: the reason the update cannot be installed.
  std::function<std::optional<std::string>(std::uint64_t rid)> claim_update = [](std::uint64_t) {
    return std::optional<std::string>(no_updates);
  };
  std::function<Answer(std::uint64_t rid, const std::string& channel)> install_update =
      [](std::uint64_t, const std::string&) -> Answer { return fail(no_updates); };
  // Stops an update's download by its handle; false when none is under way.
  std::function<bool(std::uint64_t rid)> stop_download = [](std::uint64_t) { return false; };
  std::function<Answer()> restart = []() -> Answer { return fail(no_updates); };
};

// "choose": "open", "new", "resume", "close", or "back" to the journal open before the last opening.
Answer select_folder(Host& host, std::string_view mode);
// With `since`, the listing as a difference from that earlier listing of the opening.
Answer load(Host& host, const std::string& token, std::optional<std::uint64_t> since = std::nullopt);
Answer changed(Host& host, const std::string& token, const std::vector<std::string>& paths);
Answer write(Host& host, const std::string& token, const std::vector<vault::File>& files);
Answer history(Host& host, const std::string& token, const std::string& id);
// Keeps the page's text of the entry at path as one of its versions; the entry stays as it is.
Answer keep(Host& host, const std::string& token, const std::string& path, const std::string& text);
// Keeps a sync tool's conflict copy of the entry at path as one of its versions; removes it if asked.
Answer settle(Host& host, const std::string& token, const std::string& path, const std::string& copy, bool remove);
Answer pick(Host& host, const std::string& token, bool note);
Answer show(Host& host, const std::string& token, bool attachments);
Answer link(Host& host, std::uint64_t index);
// The text handed over with --capture, as {"text": ...}, once; null when there is none.
Answer capture(Host& host);
// Checks spelling in the interface language ("ru" or "en") and in English, or checks none.
Answer spell(Host& host, const std::string& lang, bool on);

}  // namespace host
