#include "save.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "versions.hpp"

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

bool exchange(int folder, const std::string& a, const std::string& b) {
  return os::rename_at(folder, a.c_str(), b.c_str(), RENAME_EXCHANGE);
}

// After a swap handed back a text that changed after the re-check, the swap back failed: the
// entry holds this save's text and the other program's text is at the temporary name. Puts that
// text back when the entry's name is free again (the other program removed what it found), or
// else keeps it as a version; the answer says which.
Result<void> restore_displaced(const Root& root, int folder, os::TempFile& temp, const Item& item,
                               const std::string& displaced, int error) {
  const auto [folder_name, name] = split(item.file->path);
  if (os::rename_at(folder, temp.name().c_str(), name.c_str(), RENAME_NOREPLACE)) {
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
    if (!os::rename_at(folder, temp.name().c_str(), name.c_str())) {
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
    if (auto placed = os::place_new(folder->get(), temp.name(), name); !placed) {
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
