#include "vault.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace vault {
namespace {

constexpr std::string_view front_matter_start = "---\nlumethday: 1\n";

// Every character with the Unicode White_Space property, in UTF-8.
constexpr std::string_view white_space[] = {"\t",     "\n",     "\v",     "\f",     "\r",     " ",      "\u0085",
                                            "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
                                            "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200a", "\u2028",
                                            "\u2029", "\u202f", "\u205f", "\u3000"};

std::size_t leading_space(std::string_view s) {
  for (auto space : white_space) {
    if (s.starts_with(space)) return space.size();
  }
  return 0;
}

std::size_t trailing_space(std::string_view s) {
  if (s.empty()) return 0;
  // Most names end in a plain letter or digit, which no white-space encoding ends with.
  const auto last = static_cast<unsigned char>(s.back());
  if (last < 0x80 && last != ' ' && (last < '\t' || last > '\r')) return 0;
  for (auto space : white_space) {
    if (s.ends_with(space)) return space.size();
  }
  return 0;
}

std::string_view trim(std::string_view s) {
  while (std::size_t n = leading_space(s)) s.remove_prefix(n);
  while (std::size_t n = trailing_space(s)) s.remove_suffix(n);
  return s;
}

// C0 controls, DEL, C1 controls and the nine characters Windows keeps out of names.
// The component is valid UTF-8, so 0xC2 here always starts U+0080..U+00BF.
bool has_forbidden_character(std::string_view component) {
  for (std::size_t i = 0; i < component.size(); ++i) {
    const auto c = static_cast<unsigned char>(component[i]);
    if (c < 0x20 || c == 0x7f) return true;
    if (c == 0xc2 && i + 1 < component.size() && static_cast<unsigned char>(component[i + 1]) <= 0x9f) {
      return true;
    }
    switch (c) {
      case '\\':
      case ':':
      case '*':
      case '?':
      case '"':
      case '<':
      case '>':
      case '|':
        return true;
      default:
        break;
    }
  }
  return false;
}

// Windows device names, which no file there may carry whatever its extension.
bool is_device_name(std::string_view component) {
  std::string_view stem = component.substr(0, component.find('.'));
  while (std::size_t n = trailing_space(stem)) stem.remove_suffix(n);
  if (stem.size() != 3 && stem.size() != 4) return false;
  char upper[4];
  for (std::size_t i = 0; i < stem.size(); ++i) {
    upper[i] = stem[i] >= 'a' && stem[i] <= 'z' ? static_cast<char>(stem[i] - 'a' + 'A') : stem[i];
  }
  const std::string_view name(upper, stem.size());
  if (name.size() == 3) return name == "CON" || name == "PRN" || name == "AUX" || name == "NUL";
  return (name.starts_with("COM") || name.starts_with("LPT")) && name[3] >= '0' && name[3] <= '9';
}

// The components of rel, each passing the name rules, or "path".
Result<std::vector<std::string_view>> components(std::string_view rel) {
  if (!valid_utf8(rel)) return fail("path");
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = rel.find('/', start);
    const std::string_view part =
        rel.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!portable(part)) return fail("path");
    parts.push_back(part);
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

// What an open of a folder that failed with errno means: a link in its place is "link".
std::string folder_error(int dir, const std::string& name, int error) {
  if (error == ENOTDIR || error == ELOOP) {
    if (const auto info = os::stat_at(dir, name.c_str()); info && S_ISLNK(info->st_mode)) return "link";
  }
  return err(error);
}

// Opens the folder name inside dir without following a link; nothing when it does not exist.
Result<std::optional<os::Fd>> enter(int dir, const std::string& name) {
  auto opened = os::open_at(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (opened) return std::optional<os::Fd>(std::move(*opened));
  const int error = errno;
  if (error == ENOENT) return std::optional<os::Fd>();
  return fail(folder_error(dir, name, error));
}

// Walks the folders of parts below root; nothing when one does not exist.
Result<std::optional<os::Fd>> walk(const Root& root, std::span<const std::string_view> parts) {
  os::Fd current;
  for (const std::string_view part : parts) {
    auto next = enter(current ? current.get() : root.fd, std::string(part));
    if (!next) return fail(std::move(next.error()));
    if (!*next) return next;
    current = std::move(**next);
  }
  if (!current) {
    // The root itself: a handle of its own, so the caller may keep or drop it freely.
    auto again = os::open_at(root.fd, ".", O_RDONLY | O_DIRECTORY);
    if (!again) return fail(std::move(again.error()));
    current = std::move(*again);
  }
  return std::optional<os::Fd>(std::move(current));
}

// Only regular files are read: a FIFO or a device would block the command or never end.
Result<void> regular_file(int fd, struct stat& info) {
  const auto found = os::stat_of(fd);
  if (!found) return fail(err(errno));
  info = *found;
  if (S_ISDIR(info.st_mode)) return fail(err(EISDIR));
  if (!S_ISREG(info.st_mode)) return fail("path");
  return {};
}

// Whether a link as the last component of a path to read is followed or refused as "link".
enum class Links { follow, refuse };

// The whole file `name` (relative to `dir`, or a path with AT_FDCWD), or nothing when it does
// not exist. A file above the size cap is refused before anything is allocated for it, and one
// that grows past the cap while it is read is refused just the same.
Result<std::optional<std::string>> load(int dir, const char* name, Links links, struct stat* seen = nullptr) {
  auto file = os::open_at(dir, name, O_RDONLY | O_NONBLOCK | (links == Links::refuse ? O_NOFOLLOW : 0));
  if (!file) {
    if (errno == ENOENT) return std::nullopt;
    if (errno == ELOOP && links == Links::refuse) return fail("link");
    return fail(std::move(file.error()));
  }
  struct stat info;
  if (auto regular = regular_file(file->get(), info); !regular) return fail(std::move(regular.error()));
  if (seen) *seen = info;
  const auto size = static_cast<std::size_t>(info.st_size);
  if (size > max_entry_bytes) return fail(err(EFBIG));
  // Asking for one byte more than the size lets a single read both fill the buffer and show
  // the end: a regular file reads short only at its end, so a short read that brings exactly
  // the size needs no second call to confirm. A file that grew or shrank meanwhile is read on
  // until a read returns nothing.
  std::string bytes(size + 1, '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (bytes.size() > max_entry_bytes) return fail(err(EFBIG));
      bytes.resize(std::min(bytes.size() * 2, max_entry_bytes + 1));
    }
    const ssize_t n = os::read_some(file->get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) return fail(err(errno));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (got == size) break;
  }
  if (got > max_entry_bytes) return fail(err(EFBIG));
  bytes.resize(got);
  return bytes;
}

Result<File> record(std::string rel, std::string bytes) {
  if (!valid_utf8(bytes)) return fail(std::string(not_utf8));
  std::string digest = hash(bytes);
  return File{std::move(rel), std::move(bytes), std::move(digest)};
}

Result<File> read_at(int dir, const char* name, Links links, std::string rel, struct stat* seen = nullptr) {
  auto bytes = load(dir, name, links, seen);
  if (!bytes) return fail(std::move(bytes.error()));
  if (!*bytes) return fail(err(ENOENT));
  return record(std::move(rel), std::move(**bytes));
}

}  // namespace

bool is_entry_folder(std::string_view name) { return std::ranges::find(entry_folders, name) != entry_folders.end(); }

bool is_entry_path(std::string_view rel) {
  const std::size_t slash = rel.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view name = rel.substr(slash + 1);
  return is_entry_folder(rel.substr(0, slash)) && name.find('/') == std::string_view::npos && name.ends_with(".md");
}

bool portable(std::string_view component) {
  if (component.empty()) return false;
  if (component.back() == ' ' || component.back() == '.') return false;
  return !has_forbidden_character(component) && !is_device_name(component);
}

Result<File> file_from_json(const nlohmann::ordered_json& value) {
  if (!value.is_object()) return fail("invalid file record: expected an object");
  File file;
  for (auto [key, target] : {std::pair{"path", &file.path}, std::pair{"text", &file.text}}) {
    const auto field = value.find(key);
    if (field == value.end()) return fail(std::string("missing field `") + key + "`");
    if (!field->is_string()) return fail(std::string("invalid type of `") + key + "`: expected a string");
    *target = field->get<std::string>();
  }
  const auto hash_field = value.find("hash");
  if (hash_field != value.end() && !hash_field->is_null()) {
    if (!hash_field->is_string()) return fail("invalid type of `hash`: expected a string or null");
    file.hash = hash_field->get<std::string>();
  }
  return file;
}

Result<Place> safe(const Root& root, std::string_view rel) {
  auto parts = components(rel);
  if (!parts) return fail(std::move(parts.error()));
  const std::string_view last = parts->back();
  auto folder = walk(root, std::span(*parts).first(parts->size() - 1));
  if (!folder) return fail(std::move(folder.error()));
  Place place{std::move(*folder), std::string(last)};
  if (place.folder) {
    const auto info = os::stat_at(place.folder->get(), place.name.c_str());
    if (!info) {
      if (errno != ENOENT) return fail(err(errno));
    } else if (S_ISLNK(info->st_mode)) {
      return fail("link");
    }
  }
  return place;
}

Result<Place> document(const Root& root, std::string_view rel) {
  if (!is_entry_path(rel)) return fail("path");
  return safe(root, rel);
}

Result<std::optional<os::Fd>> open_folder(const Root& root, std::string_view rel) {
  auto parts = components(rel);
  if (!parts) return fail(std::move(parts.error()));
  return walk(root, *parts);
}

Result<os::Fd> make_folder(const Root& root, std::string_view rel) {
  auto parts = components(rel);
  if (!parts) return fail(std::move(parts.error()));
  os::Fd current;
  for (const std::string_view part : *parts) {
    const int parent = current ? current.get() : root.fd;
    const std::string name(part);
    auto next = enter(parent, name);
    if (!next) return fail(std::move(next.error()));
    if (!*next) {
      if (!os::make_folder_at(parent, name.c_str()) && errno != EEXIST) return fail(err(errno));
      if (auto synced = os::sync(parent); !synced) return fail(std::move(synced.error()));
      next = enter(parent, name);
      if (!next) return fail(std::move(next.error()));
      if (!*next) return fail(err(ENOENT));
    }
    current = std::move(**next);
  }
  return current;
}

Result<std::optional<File>> read_entry(const Root& root, std::string_view rel) {
  auto place = document(root, rel);
  if (!place) return fail(std::move(place.error()));
  if (!place->folder) return std::optional<File>();
  auto bytes = load(place->folder->get(), place->name.c_str(), Links::refuse);
  if (!bytes) return fail(std::move(bytes.error()));
  if (!*bytes) return std::optional<File>();
  auto file = record(std::string(rel), std::move(**bytes));
  if (!file) return fail(std::move(file.error()));
  return std::optional<File>(std::move(*file));
}

Result<File> read(int dir, const char* name, std::string rel, struct stat* seen) {
  return read_at(dir, name, Links::refuse, std::move(rel), seen);
}

Result<File> read_chosen(const fs::path& path, std::string rel) {
  return read_at(AT_FDCWD, path.c_str(), Links::follow, std::move(rel));
}

std::string hash(std::string_view bytes) {
  GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(sum, reinterpret_cast<const guchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
  std::string out = g_checksum_get_string(sum);
  g_checksum_free(sum);
  return out;
}

std::string lossy_utf8(std::string_view bytes) {
  if (valid_utf8(bytes)) return std::string(bytes);
  g_autofree gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
  return valid;
}

bool valid_utf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    const unsigned char lead = *p;
    if (lead < 0x80) {
      // Plain ASCII, eight bytes at a time where it runs on.
      std::uint64_t word = 0x80;
      if (end - p >= 8) std::memcpy(&word, p, sizeof word);
      p += (word & 0x8080808080808080ULL) == 0 ? 8 : 1;
      continue;
    }
    // Two-byte letters (Cyrillic among them) are most of the rest.
    if (lead >= 0xc2 && lead <= 0xdf) {
      if (end - p < 2 || (p[1] & 0xc0) != 0x80) return false;
      p += 2;
      continue;
    }
    // Table 3-7 of the Unicode standard: the allowed range of the second byte depends on the lead.
    std::size_t length;
    unsigned char low = 0x80, high = 0xbf;
    if (lead >= 0xe0 && lead <= 0xef) {
      length = 3;
      if (lead == 0xe0) low = 0xa0;
      if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
      length = 4;
      if (lead == 0xf0) low = 0x90;
      if (lead == 0xf4) high = 0x8f;
    } else {
      return false;
    }
    if (static_cast<std::size_t>(end - p) < length) return false;
    if (p[1] < low || p[1] > high) return false;
    for (std::size_t i = 2; i < length; ++i) {
      if ((p[i] & 0xc0) != 0x80) return false;
    }
    p += length;
  }
  return true;
}

Result<Uuid> uid(std::string_view text) {
  std::string normal;
  normal.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    normal += text[i];
  }
  if (!normal.starts_with(front_matter_start)) return fail("format");
  // The search starts at the marker line's own line feed, so an empty front matter closes at
  // once, as the page's reader sees it, instead of reaching into the body.
  const std::size_t closing = normal.find("\n---\n", front_matter_start.size() - 1);
  if (closing == std::string::npos) return fail("format");
  std::string_view front = std::string_view(normal).substr(0, closing);
  front.remove_prefix(std::min(front.size(), front_matter_start.size()));
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = front.find('\n', start);
    std::string_view line = front.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with("uid:")) {
      std::string_view value = trim(line.substr(4));
      while (value.starts_with('"')) value.remove_prefix(1);
      while (value.ends_with('"')) value.remove_suffix(1);
      auto id = parse_uuid(value);
      if (!id) return fail("uid");
      return *id;
    }
    if (end == std::string_view::npos) return fail("uid");
    start = end + 1;
  }
}

Result<std::optional<std::string>> previous(int dir, const char* name) { return load(dir, name, Links::refuse); }

Result<os::Fd> open_regular(int dir, const char* name, int flags) {
  auto file = os::open_at(dir, name, O_RDONLY | O_NONBLOCK | flags);
  if (!file) return file;
  struct stat info;
  if (auto regular = regular_file(file->get(), info); !regular) return fail(std::move(regular.error()));
  return file;
}

}  // namespace vault
