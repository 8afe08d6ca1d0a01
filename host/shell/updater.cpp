#include "shell/updater.hpp"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>

#include "config.hpp"
#include "os.hpp"
#include "shell/downloader.hpp"
#include "update.hpp"

namespace shell {

namespace {

using json = nlohmann::ordered_json;

constexpr std::uint64_t manifest_limit = 1u << 20;
constexpr std::uint64_t package_limit = std::uint64_t{512} << 20;

// The releases checks have found, by the handle the page holds; only the page's own handles
// can be installed, never an address it names.
std::mutex found_lock;
std::map<std::uint64_t, update::Release> found;
std::uint64_t next_rid = 1;
std::atomic<bool> installing{false};
// The download under way, by its handle, so the page can stop it (the `cancel` command).
std::map<std::uint64_t, GCancellable*> downloads;

// The build setting's server, or a mirror named in the environment; empty for none. The
// signing key has no such override.
std::string server() {
  if (const char* named = std::getenv("LUMETH_UPDATE_SERVER"); named && *named) return named;
  return std::string(config::update_server);
}

std::string endpoint() { return server() + "/updates/desktop.json"; }

// Why this program does not update itself, if it does not.
std::optional<std::string> off() {
  const std::string_view source = update_source();
  if (source == "package") return "updates come through the package manager";
  if (source == "off") return "updates are turned off in this build";
  return std::nullopt;
}

Answer check(unsigned timeout_ms) {
  if (auto reason = off()) return fail(*reason);
  auto text = fetch_text(endpoint(), {timeout_ms, manifest_limit});
  if (!text) return fail(text.error());
  auto release = update::parse_manifest(*text, update::platform());
  if (!release) return fail(release.error());
  auto offered = update::parse_version(release->version);
  auto running = update::parse_version(config::version);
  if (!offered || !running || update::compare(*offered, *running) <= 0) return std::string("null");
  json answer = json::object();
  {
    std::lock_guard lock(found_lock);
    answer["rid"] = next_rid;
    found[next_rid++] = *release;
  }
  answer["version"] = release->version;
  answer["body"] = release->notes;
  answer["currentVersion"] = std::string(config::version);
  answer["date"] = release->date;
  answer["rawJson"] = json::parse(*text);
  return answer.dump();
}

Answer download_and_install(Updater& updater, const update::Release& release, const std::string& channel,
                            GCancellable* stop) {
  auto key = update::parse_public_key(config::update_key);
  if (!key) return fail(key.error());
  updater.emit(channel, json{{"event", "Started"}});
  std::uint64_t reported = 0;
  gint64 reported_at = 0;
  const update::Expected expected{release.version, update::platform(), config::version};
  auto installed = update::install(updater.program, *key, release.signature, expected, [&](int fd) {
    auto fetched =
        fetch_into(release.url, fd, {0, package_limit, true, stop}, [&](std::uint64_t received, std::uint64_t total) {
          // A note per megabyte or a fifth of a second is plenty for a progress
          // bar, keeps the page quiet, and still shows a slow server's trickle.
          const gint64 now = g_get_monotonic_time();
          if (received - reported < (1u << 20) && now - reported_at < 200'000 && received != total) return;
          reported = received;
          reported_at = now;
          updater.emit(channel, json{{"event", "Progress"}, {"received", received}, {"total", total}});
        });
    // From here on the page holds the program busy: verifying, replacing and restarting.
    if (fetched) updater.emit(channel, json{{"event", "Downloaded"}});
    return fetched;
  });
  if (!installed) return fail(installed.error());
  updater.emit(channel, json{{"event", "Finished"}});
  return std::string("null");
}

Answer restart(const Updater& updater) {
  std::vector<char*> args;
  for (const auto& arg : updater.argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execv(updater.program.c_str(), args.data());
  return fail("cannot restart " + updater.program.string() + ": " + os::err(errno));
}

std::string arg_error(std::string_view command, std::string_view key, std::string_view problem) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(problem);
}

}  // namespace

std::string_view update_source() {
  if (!config::self_update) return "package";
  return server().empty() ? "off" : "server";
}

bool stop_download(std::uint64_t rid) {
  std::lock_guard lock(found_lock);
  auto it = downloads.find(rid);
  if (it == downloads.end()) return false;
  g_cancellable_cancel(it->second);
  return true;
}

bool updater_command(Updater& updater, const std::string& name, const json& args, std::function<void(Answer)> reply) {
  if (name == "plugin:updater|check") {
    unsigned timeout = 12000;
    if (args.is_object() && args.contains("timeout") && !args["timeout"].is_null()) {
      if (!args["timeout"].is_number_unsigned() || args["timeout"].get<std::uint64_t>() > 600000)
        return reply(fail(arg_error("check", "timeout", "expected milliseconds up to 600000"))), true;
      timeout = args["timeout"].get<unsigned>();
    }
    updater.run_blocking([timeout] { return check(timeout); }, std::move(reply));
    return true;
  }
  if (name == "plugin:updater|download_and_install") {
    if (!args.is_object() || !args.contains("rid") || !args["rid"].is_number_unsigned())
      return reply(fail(arg_error("download_and_install", "rid", "expected an update handle"))), true;
    if (!args.contains("onEvent") || !args["onEvent"].is_string())
      return reply(fail(arg_error("download_and_install", "onEvent", "expected a channel name"))), true;
    std::optional<update::Release> release;
    {
      std::lock_guard lock(found_lock);
      if (auto it = found.find(args["rid"].get<std::uint64_t>()); it != found.end()) release = it->second;
    }
    if (auto reason = off()) return reply(fail(*reason)), true;
    if (!release) return reply(fail("no such update: check for updates again")), true;
    if (installing.exchange(true)) return reply(fail("an update is already being installed")), true;
    const std::uint64_t rid = args["rid"].get<std::uint64_t>();
    GCancellable* stop = g_cancellable_new();
    {
      std::lock_guard lock(found_lock);
      downloads[rid] = stop;
    }
    updater.run_blocking([&updater, release = *release, channel = args["onEvent"].get<std::string>(),
                          stop] { return download_and_install(updater, release, channel, stop); },
                         [reply = std::move(reply), rid, stop](Answer answer) {
                           {
                             std::lock_guard lock(found_lock);
                             downloads.erase(rid);
                           }
                           g_object_unref(stop);
                           installing = false;
                           reply(std::move(answer));
                         });
    return true;
  }
  if (name == "plugin:process|restart") {
    reply(restart(updater));
    return true;
  }
  return false;
}

}  // namespace shell
