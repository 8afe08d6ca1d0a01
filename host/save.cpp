#include "save.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace vault {
namespace {

// One record of the batch as the first pass found it.
struct Item {
  const File* file;
  Uuid id;
  std::optional<std::string> before;  // the bytes on disk, or nothing for a new entry
};

// The entry folder and the file name of a path that passed document.
std::pair<std::string_view, std::string> split(const std::string& path) {
  const std::size_t slash = path.find('/');
  return {std::string_view(path).substr(0, slash), path.substr(slash + 1)};
}

std::string display(const Root& root, std::string_view folder, std::string_view name) {
  return (root.path / std::string(folder) / std::string(name)).string();
}

// The first pass for one record: reads, never writes. seen holds the paths accepted so far;
// paths that passed document have one "/" and no empty part, so equal strings are equal paths.
Result<Item> check(const Root& root, const File& file, std::unordered_set<std::string_view>& seen) {
  auto place = document(root, file.path);
  if (!place) return fail(place.error());
  // A text every later read would refuse is never stored, with the reader's own words.
  if (file.text.size() > max_entry_bytes) return fail(err(EFBIG));
  auto id = uid(file.text);
  if (!id) return fail(id.error());
  std::optional<std::string> before;
  if (place->folder) {
    auto bytes = previous(place->folder->get(), place->name.c_str());
    if (!bytes) return fail(bytes.error());
    before = std::move(*bytes);
  }
  const std::string conflict = "conflict " + file.path;
  // The conflict test comes before anything is read from the old text: a file another editor
  // is rewriting in place may be caught half written, and that is a change like any other.
  if (before ? file.hash != hash(*before) : file.hash.has_value()) return fail(conflict);
  if (!seen.insert(file.path).second) return fail(conflict);
  // An existing file can only ever be replaced by a new text of the same entry.
  if (before) {
    if (!valid_utf8(*before)) return fail("utf8");
    auto old_id = uid(*before);
    if (!old_id) return fail(old_id.error());
    if (*old_id != *id) return fail("uid");
  }
  return Item{&file, *id, std::move(before)};
}

// Moves from to the free name to in one step; a file that appeared at to in the meantime makes
// it fail instead of being overwritten.
Result<void> place_new(int folder, const std::string& from, const std::string& to) {
  if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return fail(err(errno));
  // Network and older file systems lack that rename; a hard link is refused just the same when
  // the name is taken.
  if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) return fail(err(errno));
  ::unlinkat(folder, from.c_str(), 0);
  return {};
}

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

std::string history_of(const Uuid& id) { return std::string(history_folder) + "/" + uuid_upper(id); }

// Keeps bytes an entry held in its history folder. The version is written under a hidden name
// and then moved, so it is complete or absent, never torn; it is as private as the entry it
// came from.
Result<void> keep_version(const Root& root, const Uuid& id, std::string_view bytes) {
  auto folder = make_folder(root, history_of(id));
  if (!folder) return fail(folder.error());
  auto name = version_name(folder->get());
  if (!name) return fail(name.error());
  os::TempFile temp(folder->get());
  if (auto written = temp.write(bytes); !written) return written;
  if (auto placed = place_new(folder->get(), temp.name(), *name); !placed) return placed;
  temp.keep();
  return os::sync(folder->get());
}

bool exchange(int folder, const std::string& a, const std::string& b) {
  return ::renameat2(folder, a.c_str(), folder, b.c_str(), RENAME_EXCHANGE) == 0;
}

// After a swap handed back a text that changed after the re-check, the swap back failed: the
// entry holds this save's text and the other program's text is at the temporary name. Puts that
// text back when the entry's name is free again (the other program removed what it found), or
// else keeps it as a version; the answer says which.
Result<void> restore_displaced(const Root& root, int folder, os::TempFile& temp, const Item& item,
                               const std::string& displaced, int error) {
  const auto [folder_name, name] = split(item.file->path);
  if (::renameat2(folder, temp.name().c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) {
    temp.keep();
    return fail("conflict " + item.file->path);
  }
  std::string what = item.file->path + " was changed by another program during the save and could not be put back (" +
                     err(error) + "); the file holds the saved text, and the other program's text is kept ";
  if (displaced == item.file->text || keep_version(root, item.id, displaced)) {
    return fail(what + "in " + history_of(item.id));
  }
  temp.keep();
  return fail(what + "at path \"" + display(root, folder_name, temp.name()) + "\"");
}

// Puts the new text in place of an existing entry. A plain rename would destroy, unseen, a
// change another program made after the re-check; a swap instead hands back the file it
// displaced, which is exactly what was on disk at that instant.
Result<void> replace(const Root& root, int folder, os::TempFile& temp, const Item& item) {
  const auto [folder_name, name] = split(item.file->path);
  if (!exchange(folder, temp.name(), name)) {
    const int error = errno;
    if (error != EINVAL && error != ENOSYS) return fail("failed to persist temporary file: " + err(error));
    // File systems without the swap get the plain rename, and with it the short window.
    if (::renameat(folder, temp.name().c_str(), folder, name.c_str()) != 0) {
      return fail("failed to persist temporary file: " + err(errno));
    }
    temp.keep();
    return {};
  }
  // The temporary name now holds the displaced file; it goes on the way out only once its bytes
  // are known to be kept: as the version written before, or as a version written here.
  auto displaced = previous(folder, temp.name().c_str());
  if (!displaced) {
    // What was displaced cannot be told, so it goes back in place and this save's text goes.
    if (exchange(folder, temp.name(), name)) return fail(displaced.error());
    temp.keep();
    return fail(displaced.error() + "; the file found at " + item.file->path + " is kept at path \"" +
                display(root, folder_name, temp.name()) + "\"");
  }
  if (*displaced == item.before) return {};
  // Changed after the re-check: the other program's text goes back in place. Whatever comes
  // back that is not ours (a third change meanwhile) is kept as a version.
  if (!exchange(folder, temp.name(), name)) {
    const int error = errno;
    if (!*displaced) {
      // Nothing was there to swap with after all; nothing of anyone else's is at stake.
      return fail("conflict " + item.file->path);
    }
    return restore_displaced(root, folder, temp, item, **displaced, error);
  }
  auto back = previous(folder, temp.name().c_str());
  if (!back) {
    temp.keep();
    return fail(back.error() + "; a text found at " + item.file->path + " is kept at path \"" +
                display(root, folder_name, temp.name()) + "\"");
  }
  if (*back && **back != item.file->text) {
    if (!keep_version(root, item.id, **back)) {
      temp.keep();
      return fail("conflict " + item.file->path + "; a text found at it is kept at path \"" +
                  display(root, folder_name, temp.name()) + "\"");
    }
  }
  return fail("conflict " + item.file->path);
}

Result<void> store(const Root& root, const Item& item) {
  const std::string& text = item.file->text;
  if (item.before == text) return {};
  const auto [folder_name, name] = split(item.file->path);
  auto folder = make_folder(root, folder_name);
  if (!folder) return fail(folder.error());
  os::TempFile temp(folder->get());
  if (auto written = temp.write(text); !written) {
    return fail(written.error() + " at path \"" + display(root, folder_name, temp.name()) + "\"");
  }
  if (item.before) {
    if (auto kept = keep_version(root, item.id, *item.before); !kept) return kept;
  }
  // Another program may have changed the file while this save wrote its temporary file and
  // version; then the save must not replace it.
  auto now = previous(folder->get(), name.c_str());
  if (!now) return fail(now.error());
  if (*now != item.before) return fail("conflict " + item.file->path);
  if (item.before) {
    if (auto replaced = replace(root, folder->get(), temp, item); !replaced) return replaced;
  } else {
    if (auto placed = place_new(folder->get(), temp.name(), name); !placed) {
      return fail("failed to persist temporary file: " + placed.error());
    }
    temp.keep();
  }
  // The new name is only safe from a power cut once the folder itself is on disk.
  return os::sync(folder->get());
}

}  // namespace

Result<std::vector<File>> write(const Root& root, const std::vector<File>& files) {
  std::vector<Item> items;
  items.reserve(files.size());
  std::unordered_set<std::string_view> seen;
  seen.reserve(files.size());
  for (const File& file : files) {
    auto item = check(root, file, seen);
    if (!item) return fail(item.error());
    items.push_back(std::move(*item));
  }
  std::vector<File> stored;
  stored.reserve(items.size());
  for (const Item& item : items) {
    if (auto done = store(root, item); !done) return fail(done.error());
    stored.push_back(File{item.file->path, item.file->text, hash(item.file->text)});
  }
  return stored;
}

}  // namespace vault
