#pragma once
// The one open journal, behind one mutex, and the guard every journal command passes.
#include <sys/types.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "os.hpp"
#include "result.hpp"
#include "scan.hpp"
#include "vault.hpp"
#include "watching.hpp"

namespace host {

namespace fs = std::filesystem;

inline constexpr std::string_view poisoned_text = "poisoned lock: another task failed inside";

struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
};

// The device and inode of the folder at path, read through an open read handle.
Result<Identity> folder_identity(const fs::path& path);

struct Journal {
  fs::path root;      // canonical
  std::string token;  // lower-case version-4 UUID, new for every opening
  Identity identity;
  os::Fd handle;  // read handle of the folder, kept while the journal is open
  // What the last listing read; shared with the watcher, which drops it when events were lost.
  std::shared_ptr<vault::ScanCache> cache = std::make_shared<vault::ScanCache>();
  std::unique_ptr<Watching> watcher;
};

class JournalState {
 public:
  // The guard: lock, refuse when closed, on another token or when the folder at root is no
  // longer the one opened, then run work(root) with the lock held; every file operation of
  // the work goes through the folder handle held since the opening. Running out of memory is
  // about what one command asked for and leaves the journal as it was; any other exception
  // poisons the lock for every later command.
  template <class T, class Work>
  Result<T> db(std::string_view token, Work&& work) {
    std::lock_guard lock(mutex_);
    if (poisoned_) return fail(std::string(poisoned_text));
    if (!journal_) return fail("closed");
    if (token != journal_->token) return fail("changed");
    const auto now = folder_identity(journal_->root);
    if (!now) return fail(now.error());
    if (now->device != journal_->identity.device || now->inode != journal_->identity.inode) return fail("changed");
    try {
      return work(vault::Root{journal_->root, journal_->handle.get(), journal_->cache.get()});
    } catch (const std::bad_alloc&) {
      return fail(os::err(ENOMEM));
    } catch (const std::exception& e) {
      poisoned_ = true;
      return fail(std::string("task panicked: ") + e.what());
    }
  }

  // Replaces the open journal (nothing closes it); the old one is dropped after unlocking
  // so that stopping its watcher never happens under the lock.
  Result<void> replace(std::optional<Journal> next);

 private:
  std::mutex mutex_;
  bool poisoned_ = false;
  std::optional<Journal> journal_;
};

}  // namespace host
