/*
 * Lists the entry folders and the history folder through open descriptors and deletes stale
 * temporary files, going one level down only under history.
 */
#include "sweep.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace vault {
namespace {

constexpr std::time_t stale_seconds = std::time_t{24} * 60 * 60;

// Sweeps one open folder; with subfolders set, also every folder directly inside it.
void sweep_folder(int folder, std::time_t now, bool subfolders) {
  auto listing = os::Listing::of(folder);
  if (!listing) return;
  for (;;) {
    auto entry = listing->next();
    if (!entry || !*entry) return;
    const char* name = (*entry)->d_name;
    if (os::is_temp_name(name)) {
      const auto info = os::stat_at(folder, name);
      // The comparison is strict, so a file aged exactly 86400 seconds stays; a folder with such a
      // name fails the regular-file test.
      if (info && S_ISREG(info->st_mode) && now - info->st_mtime > stale_seconds) os::remove_at(folder, name);
      continue;
    }
    if (!subfolders || name[0] == '.') continue;
    // O_NOFOLLOW refuses a symbolic link and O_DIRECTORY a plain file, so both are passed over.
    auto inside = os::open_at(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (inside) sweep_folder(inside->get(), now, false);
  }
}

}  // namespace

void sweep(const Root& root) {
  const std::time_t now = std::time(nullptr);
  for (const auto folder : entry_folders) {
    if (auto dir = open_folder(root, folder); dir && *dir) sweep_folder((*dir)->get(), now, false);
  }
  if (auto dir = open_folder(root, history_folder); dir && *dir) sweep_folder((*dir)->get(), now, true);
}

}  // namespace vault
