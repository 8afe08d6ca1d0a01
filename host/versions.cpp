#include "versions.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>

namespace vault {
namespace {

// Version names: the save time as a 13-digit count of milliseconds since 1970 (enough until
// the year 2286), a hyphen, a random UUID in lower case and ".md".
constexpr std::size_t stamp_digits = 13;
constexpr std::size_t version_name_size = stamp_digits + 1 + 36 + 3;
// How far a version already in the folder may lie ahead of the clock and still be taken for
// a save of the last moments. Each save flushes the disk at least twice, so even a burst of
// saves to one entry stays within a few milliseconds; a version further ahead was named by a
// clock that was wrong then, and following it would date every later save in the future.
constexpr std::uint64_t ahead_ms = 10;

// The millisecond count of a name this folder's versions have, or nothing for any other name.
std::optional<std::uint64_t> version_stamp(std::string_view name) {
  if (name.size() != version_name_size || name[stamp_digits] != '-' || !name.ends_with(".md")) return std::nullopt;
  const std::string_view id = name.substr(stamp_digits + 1, 36);
  if (!parse_uuid(id) || id != uuid_lower(*parse_uuid(id))) return std::nullopt;
  std::uint64_t stamp = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + stamp_digits, stamp);
  if (error != std::errc() || end != name.data() + stamp_digits) return std::nullopt;
  return stamp;
}

// A fresh version name that sorts first in the folder, newest first by name: above every
// version saved in the last moments, and never more than a few milliseconds ahead of the clock.
Result<std::string> version_name(int folder) {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto clock = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  const std::uint64_t now = clock > 0 ? static_cast<std::uint64_t>(clock) : 0;
  std::uint64_t stamp = now;
  auto listing = os::Listing::of(folder);
  if (!listing) return fail(listing.error());
  for (;;) {
    auto entry = listing->next();
    if (!entry) return fail(entry.error());
    if (!*entry) break;
    const auto kept = version_stamp((*entry)->d_name);
    if (kept && *kept >= stamp && *kept <= now + ahead_ms) stamp = *kept + 1;
  }
  std::string digits = std::to_string(stamp);
  if (digits.size() < stamp_digits) digits.insert(0, stamp_digits - digits.size(), '0');
  return digits + "-" + uuid_lower(random_uuid()) + ".md";
}

// Whether a version in the entry's history folder holds exactly bytes. Every regular file named
// *.md there counts, as the history lists them all; one that cannot be read holds nothing known.
Result<bool> has_version(const Root& root, const Uuid& id, std::string_view bytes) {
  auto folder = open_folder(root, history_of(id));
  if (!folder) return fail(folder.error());
  if (!*folder) return false;
  const int dir = (*folder)->get();
  auto listing = os::Listing::of(dir);
  if (!listing) return fail(listing.error());
  for (;;) {
    auto entry = listing->next();
    if (!entry) return fail(entry.error());
    if (!*entry) return false;
    const char* name = (*entry)->d_name;
    if (!std::string_view(name).ends_with(".md")) continue;
    // Most versions differ in size, and those are never read.
    const auto info = os::stat_at(dir, name);
    if (!info || !S_ISREG(info->st_mode)) continue;
    if (static_cast<std::size_t>(info->st_size) != bytes.size()) continue;
    auto kept = previous(dir, name);
    if (kept && *kept && **kept == bytes) return true;
  }
}

}  // namespace

std::string history_of(const Uuid& id) { return std::string(history_folder) + "/" + uuid_upper(id); }

Result<void> keep_version(const Root& root, const Uuid& id, std::string_view bytes) {
  auto folder = make_folder(root, history_of(id));
  if (!folder) return fail(folder.error());
  auto name = version_name(folder->get());
  if (!name) return fail(name.error());
  os::TempFile temp(folder->get());
  if (auto written = temp.write(bytes); !written) return written;
  if (auto placed = os::place_new(folder->get(), temp.name(), *name); !placed) return placed;
  temp.keep();
  return os::sync(folder->get());
}

Result<void> keep_version_once(const Root& root, const Uuid& id, std::string_view bytes) {
  auto found = has_version(root, id, bytes);
  if (!found) return fail(found.error());
  if (*found) return {};
  return keep_version(root, id, bytes);
}

}  // namespace vault
