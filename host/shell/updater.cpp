#include "shell/updater.hpp"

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
// The download under way, by its handle, so the page can stop it (the `cancel` command), from
// the moment it is claimed; and the release it installs.
std::map<std::uint64_t, GCancellable*> downloads;
update::Release claimed;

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

Answer check_update(unsigned timeout_ms) {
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

std::optional<std::string> claim_update(std::uint64_t rid) {
  std::optional<update::Release> release;
  {
    std::lock_guard lock(found_lock);
    if (auto it = found.find(rid); it != found.end()) release = it->second;
  }
  if (auto reason = off()) return reason;
  if (!release) return "no such update: check for updates again";
  if (installing.exchange(true)) return "an update is already being installed";
  std::lock_guard lock(found_lock);
  downloads[rid] = g_cancellable_new();
  claimed = std::move(*release);
  return std::nullopt;
}

Answer install_update(Updater& updater, std::uint64_t rid, const std::string& channel) {
  GCancellable* stop = nullptr;
  update::Release release;
  {
    std::lock_guard lock(found_lock);
    stop = downloads[rid];
    release = std::move(claimed);
  }
  Answer answer = download_and_install(updater, release, channel, stop);
  {
    std::lock_guard lock(found_lock);
    downloads.erase(rid);
  }
  g_object_unref(stop);
  installing = false;
  return answer;
}

Answer restart(const Updater& updater) {
  os::run_in_place(updater.program.string(), updater.argv);
  return fail("cannot restart " + updater.program.string() + ": " + os::err(errno));
}

}  // namespace shell
