/*
 * Reads a folder's device and inode, and swaps the open journal for the next one or for none under
 * the lock.
 */
#include "session.hpp"

#include <fcntl.h>

namespace host {

Result<Identity> folder_identity(const fs::path& path) {
  auto folder = os::open_at(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY);
  if (!folder) return fail(folder.error());
  const auto info = os::stat_of(folder->get());
  if (!info) return fail(os::err(errno));
  return Identity{info->st_dev, info->st_ino};
}

Result<void> JournalState::replace(std::optional<Journal> next) {
  std::optional<Journal> old;
  {
    std::lock_guard lock(mutex_);
    // On refusal the open journal stays, and next is destroyed with the parameter.
    if (poisoned_) return fail(std::string(poisoned_text));
    old = std::exchange(journal_, std::move(next));
  }
  return {};
}

}  // namespace host
