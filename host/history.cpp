#include "history.hpp"

#include <dirent.h>
#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>

namespace vault {
namespace {

// A name that is not UTF-8 keeps its place in the listing with U+FFFD in its bad bytes.
std::string lossy(std::string_view name) {
  if (valid_utf8(name)) return std::string(name);
  const std::unique_ptr<gchar, decltype(&g_free)> valid(
      g_utf8_make_valid(name.data(), static_cast<gssize>(name.size())), &g_free);
  return valid.get();
}

struct CloseDirectory {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

Result<std::vector<File>> history(const fs::path& root, std::string_view id) {
  const auto uuid = parse_uuid(id);
  if (!uuid) return fail(uuid.error());
  const std::string folder = std::string(history_folder) + "/" + uuid_upper(*uuid);
  const auto dir_path = safe(root, folder);
  if (!dir_path) return fail(dir_path.error());

  // Only a missing folder means "no versions"; any other failure to look is reported.
  struct stat info;
  if (stat(dir_path->c_str(), &info) != 0) {
    if (errno == ENOENT) return std::vector<File>{};
    return fail(err(errno));
  }
  if (!S_ISDIR(info.st_mode)) return std::vector<File>{};

  const std::unique_ptr<DIR, CloseDirectory> dir(opendir(dir_path->c_str()));
  if (!dir) return fail(err(errno));
  std::vector<File> versions;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir.get());
    if (!entry) {
      if (errno != 0) return fail(err(errno));
      break;
    }
    const std::string name = lossy(entry->d_name);
    if (!name.ends_with(".md")) continue;
    const auto abs = safe(root, folder + "/" + name);
    if (!abs) return fail(abs.error());
    auto version = read(*abs, name);
    if (!version) return fail(version.error());
    versions.push_back(std::move(*version));
  }
  std::ranges::stable_sort(versions, std::ranges::greater{}, &File::path);
  return versions;
}

}  // namespace vault
