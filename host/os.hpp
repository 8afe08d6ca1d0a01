#pragma once
// The one system-call layer: owned descriptors, folder listings, whole writes, flushes, hidden
// temporary files and the display text of an errno value. Every call interrupted by a signal is
// retried here, so callers never see EINTR.
#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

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
// The whole content of the file at path.
Result<std::string> read_file(const char* path);
Result<void> make_folder(const char* path);
Result<void> remove_file(const char* path);

// The calls below answer as the system call does, with errno as it left it, for callers that
// tell its cases apart.
// The status of name in dir, a link itself rather than what it names.
std::optional<struct stat> stat_at(int dir, const char* name);
// The status of the open file or folder.
std::optional<struct stat> stat_of(int fd);
// The type of the file system the open file or folder is on (statfs's f_type).
std::optional<long> file_system_of(int fd);
// Gives the calling thread a descriptor table of its own, a copy of the one it shared; its
// descriptors go with it when it ends.
void own_descriptor_table();
// Reads up to size bytes, from the file's position or from at.
ssize_t read_some(int fd, void* into, std::size_t size);
ssize_t read_some_at(int fd, void* into, std::size_t size, off_t at);
// copy_file_range from one file's position to the other's.
ssize_t copy_range(int from, int to, std::size_t size);
// getrandom: size random bytes at most.
ssize_t random_bytes(void* into, std::size_t size);
bool remove_at(int dir, const char* name);
bool make_folder_at(int dir, const char* name);
// renameat2 within one folder: flags 0 replaces what is at to; RENAME_NOREPLACE, RENAME_EXCHANGE.
bool rename_at(int dir, const char* from, const char* to, unsigned flags = 0);
// Whether this user may change the folder (its effective ids, as a write would be checked).
bool may_change(int dir);
// Makes the file executable by everyone, writable by its owner.
bool make_executable(int fd);
// Runs program with these arguments in this process's place; comes back only when it cannot.
void run_in_place(const std::string& program, const std::vector<std::string>& argv);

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
