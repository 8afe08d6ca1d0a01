#include "keep.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "conflict_copy.hpp"
#include "versions.hpp"

namespace vault {
namespace {

// An existing entry as it is on disk.
struct Entry {
  std::string bytes;
  std::optional<Uuid> id;  // nothing when its text names no uid
};

Result<Entry> existing(const Root& root, std::string_view rel) {
  auto place = document(root, rel);
  if (!place) return fail(std::move(place.error()));
  if (!place->folder) return fail(err(ENOENT));
  auto bytes = previous(place->folder->get(), place->name.c_str());
  if (!bytes) return fail(std::move(bytes.error()));
  if (!*bytes) return fail(err(ENOENT));
  auto id = uid(**bytes);
  return Entry{std::move(**bytes), id ? std::optional(*id) : std::nullopt};
}

// Keeps bytes as a version of the entry, unless the entry still holds them.
Result<void> keep_beside(const Root& root, const Entry& entry, std::string_view bytes) {
  if (bytes == entry.bytes) return {};
  return keep_version_once(root, *entry.id, bytes);
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Removes the copy that was read, and only it: a link in its place is refused, and a file that
// changed since it was read stays, since its new bytes are kept nowhere.
Result<void> remove_copy(int folder, const std::string& name, const struct stat& read, std::string_view rel) {
  const auto found = os::stat_at(folder, name.c_str());
  if (!found) {
    if (errno == ENOENT) return {};  // gone already, which is all that was asked
    return fail(err(errno));
  }
  const struct stat& now = *found;
  if (S_ISLNK(now.st_mode)) return fail("link");
  if (now.st_dev != read.st_dev || now.st_ino != read.st_ino || now.st_size != read.st_size ||
      !same_time(now.st_mtim, read.st_mtim) || !same_time(now.st_ctim, read.st_ctim)) {
    return fail("conflict " + std::string(rel));
  }
  if (!os::remove_at(folder, name.c_str()) && errno != ENOENT) return fail(err(errno));
  return os::sync(folder);
}

std::string_view folder_of(std::string_view rel) { return rel.substr(0, rel.find('/')); }
std::string_view name_of(std::string_view rel) { return rel.substr(rel.find('/') + 1); }

}  // namespace

Result<void> keep(const Root& root, std::string_view rel, std::string_view text) {
  if (!is_entry_path(rel)) return fail("path");
  if (text.size() > max_entry_bytes) return fail(err(EFBIG));
  auto id = uid(text);
  if (!id) return fail(std::move(id.error()));
  auto entry = existing(root, rel);
  if (!entry) return fail(std::move(entry.error()));
  if (entry->id != *id) return fail("uid");
  return keep_beside(root, *entry, text);
}

Result<void> settle(const Root& root, std::string_view rel, std::string_view copy_rel, bool remove) {
  if (!is_entry_path(rel) || !is_entry_path(copy_rel) || copy_rel == rel) return fail("path");
  if (folder_of(copy_rel) != folder_of(rel)) return fail("path");
  auto entry = existing(root, rel);
  if (!entry) return fail(std::move(entry.error()));
  // The versions are kept under the entry's uid, so an entry without one has nowhere to keep them.
  if (!entry->id) return fail("uid");
  auto place = document(root, copy_rel);
  if (!place) return fail(std::move(place.error()));
  if (!place->folder) return fail(err(ENOENT));
  const int folder = place->folder->get();
  struct stat seen;
  auto copy = read(folder, place->name.c_str(), std::string(copy_rel), &seen);
  if (!copy) return fail(std::move(copy.error()));
  // Matched by name, a copy may carry another uid (two computers made the same day's entry);
  // its text is still this entry's other version.
  if (!is_conflict_copy(name_of(rel), place->name)) {
    auto copy_id = uid(copy->text);
    if (!copy_id || *copy_id != *entry->id) return fail("path");
  }
  if (auto kept = keep_beside(root, *entry, copy->text); !kept) return kept;
  if (!remove) return {};
  return remove_copy(folder, place->name, seen, copy_rel);
}

}  // namespace vault
