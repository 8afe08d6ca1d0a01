#pragma once
// The one system-call layer: owned descriptors, folder listings, whole writes, flushes, hidden
// temporary files and the display text of an errno value. Every call interrupted by a signal is
// retried here, so callers never see EINTR.
#include <dirent.h>

#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "result.hpp"

namespace os {

// One open file descriptor, closed when its owner goes.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    reset(std::exchange(other.fd_, -1));
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void reset(int fd = -1);
  // Hands the descriptor to a new owner.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

// "No such file or directory (os error 2)": the system's message in English whatever the
// locale, so the page and the tests see one wording.
std::string err(int errno_value);
std::string err(const std::error_code& code);

// Runs a system call again while a signal interrupts it.
template <class Call>
auto retry(Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// Opens name relative to the folder dir (AT_FDCWD for a plain path); a failure is the errno
// text, and errno stays as the call left it so the caller can tell the cases apart.
Result<Fd> open_at(int dir, const char* name, int flags, mode_t mode = 0);

Result<void> write_all(int fd, std::string_view bytes);
// Moves the file from to the free name to in the same folder in one step; a file that appeared
// at to in the meantime makes it fail instead of being overwritten.
Result<void> place_new(int folder, const std::string& from, const std::string& to);
// Flushes the file or folder to stable storage.
Result<void> sync(int fd);
// Renames from to to in one folder, replacing what is at to.
Result<void> rename_in(int folder, const char* from, const char* to);

// Whether anything is at path, a link itself included.
bool exists_no_follow(const char* path);
// The device and inode of the open file or folder.
Result<std::pair<dev_t, ino_t>> identity(int fd);
// The whole content of the file at path.
Result<std::string> read_file(const char* path);
Result<void> make_folder(const char* path);
Result<void> remove_file(const char* path);

// The names in one folder, read through a handle of its own so the folder's handle can be
// listed any number of times.
class Listing {
 public:
  static Result<Listing> of(int folder);
  // The next entry, or nullptr at the end.
  Result<const dirent*> next();

 private:
  struct Close {
    void operator()(DIR* dir) const { closedir(dir); }
  };
  std::unique_ptr<DIR, Close> dir_;
};

// A new file named "~syncthing~lumeth-", six random letters and digits and ".tmp", in one folder,
// readable and writable by its owner only. The file is removed when its owner goes unless it
// was kept: moved into place, or left on purpose because its bytes are kept nowhere else.
class TempFile {
 public:
  explicit TempFile(int folder) : folder_(folder) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  // Creates the file, writes bytes and flushes them; on failure name() is the name last tried.
  Result<void> write(std::string_view bytes);
  const std::string& name() const { return name_; }
  void keep() { created_ = false; }

 private:
  int folder_;
  std::string name_;
  bool created_ = false;
};

// Whether name has exactly the form TempFile gives its files, or the hidden ".tmp" and six letters
// and digits that earlier versions gave them.
bool is_temp_name(std::string_view name);

}  // namespace os
