#include "session.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vault.hpp"

namespace host {

Result<Identity> folder_identity(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail(vault::err(errno));
  struct stat info {};
  const int rc = ::fstat(fd, &info);
  const int saved = errno;
  ::close(fd);
  if (rc != 0) return fail(vault::err(saved));
  return Identity{info.st_dev, info.st_ino};
}

Journal::Journal(Journal&& other) noexcept
    : root(std::move(other.root)),
      token(std::move(other.token)),
      identity(other.identity),
      handle(std::exchange(other.handle, -1)),
      watcher(std::move(other.watcher)) {}

Journal& Journal::operator=(Journal&& other) noexcept {
  if (this != &other) {
    if (handle >= 0) ::close(handle);
    root = std::move(other.root);
    token = std::move(other.token);
    identity = other.identity;
    handle = std::exchange(other.handle, -1);
    watcher = std::move(other.watcher);
  }
  return *this;
}

Journal::~Journal() {
  watcher.reset();
  if (handle >= 0) ::close(handle);
}

Result<void> JournalState::replace(std::optional<Journal> next) {
  std::optional<Journal> old;
  {
    std::lock_guard lock(mutex_);
    if (poisoned_) return fail(std::string(poisoned_text));
    old = std::exchange(journal_, std::move(next));
  }
  return {};
}

}  // namespace host
