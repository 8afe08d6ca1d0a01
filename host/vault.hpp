#pragma once
// The journal folder on disk: layout, path safety, scanning, reading, hashing.
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "os.hpp"
#include "result.hpp"
#include "uuid.hpp"

namespace vault {

namespace fs = std::filesystem;

// The eight entry folders, in the order a scan visits them.
inline constexpr std::array<std::string_view, 8> entry_folders = {"Дни",    "Дела",   "Проекты", "Заметки",
                                                                  "Недели", "Сезоны", "Годы",    "Цели"};
inline constexpr std::string_view attachments_folder = "Вложения";
inline constexpr std::string_view history_folder = "История";

// One entry file as it crosses the bridge; hash is empty for a file the page believes new. A file
// a listing names but cannot hand over carries, in skip, why not, and neither text nor hash
// (refused.hpp).
struct File {
  std::string path;
  std::string text;
  std::optional<std::string> hash;
  std::optional<std::string> skip = std::nullopt;
};

// The display text of the invalid-data read error, as other tools word it.
inline constexpr std::string_view not_utf8 = "stream did not contain valid UTF-8";

// Reads "path" and "text" (required strings) and "hash" (string, null or missing).
Result<File> file_from_json(const nlohmann::ordered_json& value);

using os::err;

struct ScanCache;

// The open journal folder: its canonical path, for texts and the opener, and the handle every
// file operation of the journal resolves against, so the folder that was checked is the folder
// that is read and written even when something else takes its path. cache, when there is one,
// holds what the last listing of this opening read.
struct Root {
  fs::path path;
  int fd;
  ScanCache* cache = nullptr;
};

// A checked place in the journal: the open folder that holds it (none while a folder on the way
// does not exist yet) and its own name, which is not a link.
struct Place {
  std::optional<os::Fd> folder;
  std::string name;
};

// No entry or version is read beyond this size. A person's text is a few kilobytes; 64 MiB is
// far above any of them and still small enough to hold, hash and send to the page a few times
// over, so one stray huge file is refused on its own instead of exhausting memory.
inline constexpr std::size_t max_entry_bytes = std::size_t{64} << 20;

bool is_entry_folder(std::string_view name);
// An entry folder, one "/", and a name without "/" that ends in ".md".
bool is_entry_path(std::string_view rel);
// Whether one file or folder name passes the name rules every path component must pass.
bool portable(std::string_view component);
Result<Place> safe(const Root& root, std::string_view rel);
Result<Place> document(const Root& root, std::string_view rel);
// The folder at rel, opened one component at a time without following a link; nothing when a
// component does not exist.
Result<std::optional<os::Fd>> open_folder(const Root& root, std::string_view rel);
// The same, making the missing folders; each new name is flushed with the folder holding it, so
// a file stored inside survives a power cut together with its folder.
Result<os::Fd> make_folder(const Root& root, std::string_view rel);

// The entry at rel (checked by document), or nothing when it does not exist.
Result<std::optional<File>> read_entry(const Root& root, std::string_view rel);
// The file name inside the open folder dir as a record with the path rel; a link is refused.
// With seen, also the file's metadata as it was opened.
Result<File> read(int dir, const char* name, std::string rel, struct stat* seen = nullptr);
// A file outside the journal that the user chose, links followed.
Result<File> read_chosen(const fs::path& path, std::string rel);
std::string hash(std::string_view bytes);
// The bytes as UTF-8 text, with U+FFFD in place of every byte that is not part of a valid
// sequence: how a name that is not UTF-8 is shown and listed.
std::string lossy_utf8(std::string_view bytes);
// Strict UTF-8: no overlong forms, surrogates or values above U+10FFFF; NUL is allowed.
bool valid_utf8(std::string_view bytes);
Result<Uuid> uid(std::string_view text);
// The bytes of name inside the open folder dir, or nothing when it does not exist.
Result<std::optional<std::string>> previous(int dir, const char* name);
// Opens an existing file for reading without ever blocking: a FIFO, a device or a socket is
// refused with "path", a folder with the system's is-a-directory text.
Result<os::Fd> open_regular(int dir, const char* name, int flags);

}  // namespace vault
