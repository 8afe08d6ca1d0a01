#include "save.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vault {
namespace {

// One record of the batch as the first pass found it.
struct Item {
  const File* file;
  fs::path abs;
  Uuid id;
  std::optional<std::string> before;  // the bytes on disk, or nothing for a new entry
};

// A file written under a hidden name until it is moved into place. The name is removed on every
// way out, so a failed save leaves no stray file behind; only a file whose bytes may be kept
// nowhere else is let go and stays.
struct Temp {
  fs::path path;         // the name last tried
  bool created = false;  // path is our file and still has to go
  ~Temp() {
    if (created) ::unlink(path.c_str());
  }
};

// The first pass for one record: reads, never writes.
Result<Item> check(const fs::path& root, const File& file, const std::vector<Item>& accepted) {
  auto abs = document(root, file.path);
  if (!abs) return fail(abs.error());
  auto id = uid(file.text);
  if (!id) return fail(id.error());
  auto before = previous(*abs);
  if (!before) return fail(before.error());
  const std::string conflict = "conflict " + file.path;
  if (*before ? file.hash != hash(**before) : file.hash.has_value()) return fail(conflict);
  for (const Item& item : accepted) {
    if (item.abs == *abs) return fail(conflict);
  }
  // An existing file can only ever be replaced by a new text of the same entry.
  if (*before) {
    if (!valid_utf8(**before)) return fail("utf8");
    auto old_id = uid(**before);
    if (!old_id) return fail(old_id.error());
    if (*old_id != *id) return fail("uid");
  }
  return Item{&file, std::move(*abs), *id, std::move(*before)};
}

Result<void> sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail(err(errno));
  const int synced = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (synced != 0) return fail(err(error));
  return {};
}

// Creates folder and its missing parents; each new name is flushed with the folder holding it,
// so a file stored inside survives a power cut together with its folder.
Result<void> make_folders(const fs::path& folder) {
  struct stat info;
  if (::stat(folder.c_str(), &info) == 0) return {};
  if (errno != ENOENT) return fail(err(errno));
  if (auto parent = make_folders(folder.parent_path()); !parent) return parent;
  if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return fail(err(errno));
  return sync_folder(folder.parent_path());
}

std::string temp_name() {
  constexpr std::string_view characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const Uuid noise = random_uuid();
  std::string name = ".tmp";
  for (std::size_t i = 0; i < 6; ++i) name += characters[noise[i] % characters.size()];
  return name;
}

Result<void> write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(err(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

// Creates a fresh hidden file in folder, readable and writable by the owner only, writes bytes
// and flushes them to disk. temp.path names the file (or the name last tried when creating failed).
Result<void> write_temp(Temp& temp, const fs::path& folder, std::string_view bytes) {
  int fd = -1;
  for (int attempt = 1; fd < 0; ++attempt) {
    temp.path = folder / temp_name();
    fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && (errno != EEXIST || attempt == 100)) return fail(err(errno));
  }
  temp.created = true;
  auto written = write_all(fd, bytes);
  if (written && ::fsync(fd) != 0) written = fail(err(errno));
  if (::close(fd) != 0 && written) written = fail(err(errno));
  return written;
}

// Moves from to the free name to in one step; a file that appeared at to in the meantime makes
// it fail instead of being overwritten.
Result<void> place_new(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return fail(err(errno));
  // Network and older file systems lack that rename; a hard link is refused just the same when
  // the name is taken.
  if (::link(from.c_str(), to.c_str()) != 0) return fail(err(errno));
  ::unlink(from.c_str());
  return {};
}

// Milliseconds since 1970, a hyphen and a random UUID. The count is kept above every version
// already in the folder, so names sort newest first even for two saves within one millisecond
// or after the clock was set back.
Result<std::string> version_name(const fs::path& folder) {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  std::uint64_t stamp = now > 0 ? static_cast<std::uint64_t>(now) : 0;
  std::error_code code;
  for (auto it = fs::directory_iterator(folder, code); !code && it != fs::directory_iterator();
       it.increment(code)) {
    const std::string name = it->path().filename().string();
    std::uint64_t kept = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), kept);
    if (error == std::errc() && end != name.data() && kept >= stamp) stamp = kept + 1;
  }
  if (code) return fail(err(code));
  return std::to_string(stamp) + "-" + uuid_lower(random_uuid()) + ".md";
}

// Keeps the bytes an entry held before this save in its history folder. The version is
// written under a hidden name and then moved, so it is complete or absent, never torn; it is
// as private as the entry it came from.
Result<void> keep_version(const fs::path& root, const Uuid& id, std::string_view bytes) {
  auto folder = safe(root, std::string(history_folder) + "/" + uuid_upper(id));
  if (!folder) return fail(folder.error());
  if (auto made = make_folders(*folder); !made) return made;
  auto name = version_name(*folder);
  if (!name) return fail(name.error());
  Temp temp;
  if (auto written = write_temp(temp, *folder, bytes); !written) return written;
  if (auto placed = place_new(temp.path, *folder / *name); !placed) return placed;
  temp.created = false;
  return sync_folder(*folder);
}

// Another program may have changed the file while this save wrote its temporary file and
// version; then the save must not replace it.
Result<void> recheck(const fs::path& root, const Item& item) {
  auto abs = document(root, item.file->path);
  if (!abs) return fail(abs.error());
  auto now = previous(*abs);
  if (!now) return fail(now.error());
  if (*now != item.before) return fail("conflict " + item.file->path);
  return {};
}

bool swap(const fs::path& a, const fs::path& b) {
  return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

// Puts the new text in place of an existing entry. A plain rename would destroy, unseen, a
// change another program made after the re-check; a swap instead hands back the file it
// displaced, which is exactly what was on disk at that instant.
Result<void> replace(const fs::path& root, Temp& temp, const Item& item) {
  if (!swap(temp.path, item.abs)) {
    const int error = errno;
    if (error != EINVAL && error != ENOSYS) return fail("failed to persist temporary file: " + err(error));
    // File systems without the swap get the plain rename, and with it the short window.
    if (::rename(temp.path.c_str(), item.abs.c_str()) != 0) return fail("failed to persist temporary file: " + err(errno));
    temp.created = false;
    return {};
  }
  // temp.path now names the displaced file. It is removed on the way out only once its bytes
  // are known to be kept: as the version written before, or as a version written here.
  auto displaced = previous(temp.path);
  if (!displaced) {
    temp.created = false;
    return fail(displaced.error());
  }
  if (*displaced == item.before) return {};
  // Changed after the re-check: the other program's text goes back in place. Whatever comes
  // back that is not ours (a third change meanwhile) is kept as a version.
  swap(temp.path, item.abs);
  auto back = previous(temp.path);
  if (!back) {
    temp.created = false;
  } else if (*back && **back != item.file->text) {
    if (auto kept = keep_version(root, item.id, **back); !kept) temp.created = false;
  }
  return fail("conflict " + item.file->path);
}

Result<void> store(const fs::path& root, const Item& item) {
  const std::string& text = item.file->text;
  if (item.before == text) return {};
  const fs::path folder = item.abs.parent_path();
  if (auto made = make_folders(folder); !made) return made;
  Temp temp;
  if (auto written = write_temp(temp, folder, text); !written) {
    return fail(written.error() + " at path \"" + temp.path.string() + "\"");
  }
  if (item.before) {
    if (auto kept = keep_version(root, item.id, *item.before); !kept) return kept;
  }
  if (auto same = recheck(root, item); !same) return same;
  if (item.before) {
    if (auto replaced = replace(root, temp, item); !replaced) return replaced;
  } else {
    if (auto placed = place_new(temp.path, item.abs); !placed) {
      return fail("failed to persist temporary file: " + placed.error());
    }
    temp.created = false;
  }
  // The new name is only safe from a power cut once the folder itself is on disk.
  return sync_folder(folder);
}

}  // namespace

Result<std::vector<File>> write(const fs::path& root, const std::vector<File>& files) {
  std::vector<Item> items;
  for (const File& file : files) {
    auto item = check(root, file, items);
    if (!item) return fail(item.error());
    items.push_back(std::move(*item));
  }
  std::vector<File> stored;
  for (const Item& item : items) {
    if (auto done = store(root, item); !done) return fail(done.error());
    stored.push_back(File{item.file->path, item.file->text, hash(item.file->text)});
  }
  return stored;
}

}  // namespace vault
