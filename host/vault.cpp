#include "vault.hpp"

#include <locale.h>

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

namespace vault {
namespace {

// The display text of the invalid-data read error, as other tools word it.
constexpr std::string_view not_utf8 = "stream did not contain valid UTF-8";
constexpr std::string_view front_matter_start = "---\nlumethday: 1\n";

// Every character with the Unicode White_Space property, in UTF-8.
constexpr std::string_view white_space[] = {
    "\t", "\n", "\v", "\f", "\r", " ", "\u0085", "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002",
    "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200a", "\u2028",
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
      case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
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

bool is_entry_path(std::string_view rel) {
  const std::size_t slash = rel.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view folder = rel.substr(0, slash);
  const std::string_view name = rel.substr(slash + 1);
  return std::ranges::find(entry_folders, folder) != entry_folders.end() &&
         name.find('/') == std::string_view::npos && name.ends_with(".md");
}

// The name rules every component must pass before the disk is asked about it.
bool portable(std::string_view component) {
  if (component.empty()) return false;
  if (component.back() == ' ' || component.back() == '.') return false;
  return !has_forbidden_character(component) && !is_device_name(component);
}

Result<std::string> join_checked(std::string_view root, std::string_view rel) {
  if (!valid_utf8(rel)) return fail("path");
  std::string out(root);
  bool missing = false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = rel.find('/', start);
    const std::string_view component =
        rel.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!portable(component)) return fail("path");
    if (out.empty() || out.back() != '/') out += '/';
    out += component;
    // Below a missing component nothing exists, so there is nothing left to look at.
    if (!missing) {
      struct stat info;
      if (lstat(out.c_str(), &info) != 0) {
        if (errno != ENOENT) return fail(err(errno));
        missing = true;
      } else if (S_ISLNK(info.st_mode)) {
        return fail("link");
      }
    }
    if (slash == std::string_view::npos) return out;
    start = slash + 1;
  }
}

struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

// Whether a link as the last component of a path to read is followed or refused as "link".
enum class Links { follow, refuse };

// The whole file `name` (relative to `dir`, or a path with AT_FDCWD), or nothing when it does
// not exist. Only regular files are read: a FIFO or a device would block the command or never
// end.
Result<std::optional<std::string>> load(int dir, const char* name, Links links) {
  const int no_follow = links == Links::refuse ? O_NOFOLLOW : 0;
  const Descriptor file{openat(dir, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | no_follow)};
  if (file.fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    if (errno == ELOOP && links == Links::refuse) return fail("link");
    return fail(err(errno));
  }
  struct stat info;
  if (fstat(file.fd, &info) != 0) return fail(err(errno));
  if (S_ISDIR(info.st_mode)) return fail(err(EISDIR));
  if (!S_ISREG(info.st_mode)) return fail("path");
  // Asking for one byte more than the size lets a single read both fill the buffer and show
  // the end: a regular file reads short only at its end, so a short read that brings exactly
  // the size needs no second call to confirm. A file that grew or shrank meanwhile is read on
  // until a read returns nothing.
  const auto size = static_cast<std::size_t>(info.st_size);
  std::string bytes(size + 1, '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(err(errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (got == size) break;
  }
  bytes.resize(got);
  return bytes;
}

Result<File> read_at(int dir, const char* name, Links links, std::string rel) {
  auto bytes = load(dir, name, links);
  if (!bytes) return fail(std::move(bytes.error()));
  if (!*bytes) return fail(err(ENOENT));
  if (!valid_utf8(**bytes)) return fail(std::string(not_utf8));
  std::string digest = hash(**bytes);
  return File{std::move(rel), std::move(**bytes), std::move(digest)};
}

struct CloseDirectory {
  void operator()(DIR* dir) const { closedir(dir); }
};
using Directory = std::unique_ptr<DIR, CloseDirectory>;

// Appends the entries of one folder, in directory order.
//
// The folder is checked and opened once, and its files are opened relative to that handle, so
// each entry costs what reading it costs. This gives the answers of checking every entry path
// component by component: the folder cannot turn into a link under an open handle, an entry
// name passes the same name rules, and a link in its place is refused when it is opened.
Result<void> scan_folder(int root, std::string_view folder, std::vector<File>& files) {
  const std::string folder_name(folder);
  struct stat info;
  if (fstatat(root, folder_name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return {};
    return fail(err(errno));
  }
  if (S_ISLNK(info.st_mode)) return fail("link");
  const int fd = openat(root, folder_name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return fail(errno == ELOOP ? std::string("link") : err(errno));
  const Directory dir(fdopendir(fd));
  if (!dir) {
    const int error = errno;
    close(fd);
    return fail(err(error));
  }
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir.get());
    if (!entry) {
      if (errno != 0) return fail(err(errno));
      return {};
    }
    const std::string_view name = entry->d_name;
    if (!valid_utf8(name)) return fail("path");
    if (!name.ends_with(".md")) continue;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return fail(err(errno));
      type = IFTODT(info.st_mode);
    }
    if (type != DT_REG) continue;
    if (!portable(name)) return fail("path");
    std::string rel;
    rel.reserve(folder.size() + 1 + name.size());
    rel.append(folder).append("/").append(name);
    auto file = read_at(fd, entry->d_name, Links::refuse, std::move(rel));
    if (!file) return fail(std::move(file.error()));
    files.push_back(std::move(*file));
  }
}

}  // namespace

nlohmann::ordered_json to_json(const File& file) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["path"] = file.path;
  out["text"] = file.text;
  out["hash"] = file.hash && !file.hash->empty() ? nlohmann::ordered_json(*file.hash) : nlohmann::ordered_json(nullptr);
  return out;
}

nlohmann::ordered_json to_json(const std::vector<File>& files) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto& file : files) out.push_back(to_json(file));
  return out;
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

std::string err(int errno_value) {
  // System texts stay in English whatever locale the toolkit set, so the page and the
  // tests see one wording.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  const char* message = strerror_l(errno_value, c_locale);
  return std::string(message) + " (os error " + std::to_string(errno_value) + ")";
}

std::string err(const std::error_code& code) {
  if (code.category() == std::system_category() || code.category() == std::generic_category()) {
    return err(code.value());
  }
  return code.message();
}

Result<fs::path> safe(const fs::path& root, std::string_view rel) {
  auto joined = join_checked(root.native(), rel);
  if (!joined) return fail(std::move(joined.error()));
  return fs::path(std::move(*joined));
}

Result<fs::path> document(const fs::path& root, std::string_view rel) {
  if (!is_entry_path(rel)) return fail("path");
  return safe(root, rel);
}

Result<std::vector<File>> scan(const fs::path& root) {
  const Descriptor dir{open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd < 0) return fail(err(errno));
  std::vector<File> files;
  for (const auto folder : entry_folders) {
    if (auto done = scan_folder(dir.fd, folder, files); !done) return fail(std::move(done.error()));
  }
  return files;
}

Result<File> read(const fs::path& abs, std::string_view rel) {
  return read_at(AT_FDCWD, abs.c_str(), Links::follow, std::string(rel));
}

std::string hash(std::string_view bytes) {
  GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(sum, reinterpret_cast<const guchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
  std::string out = g_checksum_get_string(sum);
  g_checksum_free(sum);
  return out;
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

Result<std::optional<std::string>> previous(const fs::path& abs) { return load(AT_FDCWD, abs.c_str(), Links::follow); }

}  // namespace vault
