// Stands in front of the C library's calls that change a folder tree: the test binary's own
// definitions are found before the library's, and each hands on to the real call. Nothing is
// recorded unless a recording runs, and then only what happens inside its tree.
#include "fs_recorder.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <optional>
#include <set>

namespace recorder {
namespace {

// Shared by the replaced calls below. Inode numbers are unique only within one file system, so dev
// is kept to tell an inode of the tree from an equal number elsewhere.
struct State {
  bool on = false;
  dev_t dev = 0;
  std::set<ino_t> known;  // the tree's folders and files, grown as they are made
  std::vector<Op> ops;
};

// Built on first use, because a replaced call may arrive while other static objects are still
// being set up.
State& state() {
  static State s;
  return s;
}

// RTLD_NEXT looks past this binary for the next definition, the library's; calling by name would
// come back to the replacement and recurse. The cast is unchecked, so F must match the function's
// C signature.
template <class F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The inode of a descriptor inside the tree, or nothing.
std::optional<ino_t> inode_of(int fd) {
  struct stat st;
  // fstat may set errno; putting it back keeps this look invisible to the code being recorded.
  const int saved = errno;
  const bool found = ::fstat(fd, &st) == 0;
  errno = saved;
  if (!found || st.st_dev != state().dev || !state().known.contains(st.st_ino)) return std::nullopt;
  return st.st_ino;
}

// AT_FDCWD is a marker and not an open descriptor, so fstat cannot take it; the current folder is
// looked up as "." instead.
std::optional<ino_t> folder_of(int dir) {
  if (dir != AT_FDCWD) return inode_of(dir);
  struct stat st;
  if (::stat(".", &st) != 0 || !state().known.contains(st.st_ino)) return std::nullopt;
  return st.st_ino;
}

// Gives the inode of a link itself, not its target's. Unlike the two functions above it does not
// ask known, because a name just made is not in there yet.
std::optional<ino_t> entry_of(int dir, const char* name) {
  struct stat st;
  const int saved = errno;
  const bool found = ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
  errno = saved;
  if (!found) return std::nullopt;
  return st.st_ino;
}

// An operation on the names of one folder.
Op names(Op::Kind kind, ino_t dir, const char* name, ino_t ino, const char* to = "", ino_t other = 0) {
  Op op(kind);
  op.dir = dir;
  op.name = name;
  op.to = to;
  op.ino = ino;
  op.other = other;
  return op;
}

// Adding the inode lets later calls on a file or folder made during the recording count as inside
// the tree.
void add(Op op) {
  state().known.insert(op.ino);
  state().ops.push_back(std::move(op));
}

}  // namespace

void start(const std::filesystem::path& root) {
  State& s = state();
  struct stat st;
  ::stat(root.c_str(), &st);
  s.dev = st.st_dev;
  s.known = {st.st_ino};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    ::lstat(entry.path().c_str(), &st);
    s.known.insert(st.st_ino);
  }
  s.ops.clear();
  s.on = true;
}

// Consulted whether or not a recording runs; a hook stays set until the caller assigns an empty
// function.
std::function<int(unsigned flags)>& before_rename() {
  static std::function<int(unsigned flags)> hook;
  return hook;
}

std::vector<Op> stop() {
  state().on = false;
  return std::move(state().ops);
}

}  // namespace recorder

using recorder::Op;
using recorder::state;

extern "C" {

int openat(int dir, const char* name, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  static const auto call = recorder::real<int (*)(int, const char*, int, ...)>("openat");
  if (!state().on || !(flags & O_CREAT)) return call(dir, name, flags, mode);
  const auto folder = recorder::folder_of(dir);
  // Asked before the call, since after a success the name exists either way; O_CREAT on an
  // existing file makes nothing and must not be recorded as a create.
  const bool existed = recorder::entry_of(dir, name).has_value();
  const int fd = call(dir, name, flags, mode);
  if (fd >= 0 && folder && !existed) {
    struct stat st;
    ::fstat(fd, &st);
    recorder::add(recorder::names(Op::create, *folder, name, st.st_ino));
  }
  return fd;
}

ssize_t write(int fd, const void* data, size_t size) {
  static const auto call = recorder::real<ssize_t (*)(int, const void*, size_t)>("write");
  if (!state().on) return call(fd, data, size);
  const auto ino = recorder::inode_of(fd);
  // Read before the call moves the position: 4 bytes written at position 10 are stored with offset
  // 10, not 14.
  const off_t offset = ino ? ::lseek(fd, 0, SEEK_CUR) : 0;
  const ssize_t n = call(fd, data, size);
  if (n > 0 && ino) {
    Op op(Op::write);
    op.ino = *ino;
    op.offset = offset;
    // Takes n, not size: a short write of 3 out of 10 bytes stores 3.
    op.bytes.assign(static_cast<const char*>(data), static_cast<size_t>(n));
    recorder::add(std::move(op));
  }
  return n;
}

int fsync(int fd) {
  static const auto call = recorder::real<int (*)(int)>("fsync");
  const int result = call(fd);
  // A failed fsync promises nothing about the disk, so it leaves no entry in the list.
  if (result == 0 && state().on) {
    if (const auto ino = recorder::inode_of(fd)) {
      Op op(Op::fsync);
      op.ino = *ino;
      recorder::add(std::move(op));
    }
  }
  return result;
}

int mkdirat(int dir, const char* name, mode_t mode) noexcept {
  static const auto call = recorder::real<int (*)(int, const char*, mode_t)>("mkdirat");
  const int result = call(dir, name, mode);
  if (result == 0 && state().on) {
    const auto folder = recorder::folder_of(dir);
    // The new folder has an inode only once the call has succeeded, so it is looked up afterwards;
    // unlinkat must look first, because there the name is gone after the call.
    const auto ino = recorder::entry_of(dir, name);
    if (folder && ino) recorder::add(recorder::names(Op::mkdir, *folder, name, *ino));
  }
  return result;
}

int unlinkat(int dir, const char* name, int flags) noexcept {
  static const auto call = recorder::real<int (*)(int, const char*, int)>("unlinkat");
  const auto folder = state().on ? recorder::folder_of(dir) : std::nullopt;
  const auto ino = folder ? recorder::entry_of(dir, name) : std::nullopt;
  const int result = call(dir, name, flags);
  if (result == 0 && folder && ino) recorder::add(recorder::names(Op::unlink, *folder, name, *ino));
  return result;
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) noexcept {
  static const auto call = recorder::real<int (*)(int, const char*, int, const char*, int)>("linkat");
  const auto folder = state().on ? recorder::folder_of(to_dir) : std::nullopt;
  const auto ino = folder ? recorder::entry_of(from_dir, from) : std::nullopt;
  const int result = call(from_dir, from, to_dir, to, flags);
  if (result == 0 && folder && ino) {
    recorder::add(recorder::names(Op::link, *folder, from, *ino, to));
  }
  return result;
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) noexcept {
  static const auto call = recorder::real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  // A refusal returns before the real call, so nothing moves and nothing is recorded.
  if (recorder::before_rename() && recorder::before_rename()(flags) != 0) return -1;
  // The journal moves files within one folder only, which is what the model knows.
  const auto folder = state().on ? recorder::folder_of(to_dir) : std::nullopt;
  const auto ino = folder ? recorder::entry_of(from_dir, from) : std::nullopt;
  const auto other = folder ? recorder::entry_of(to_dir, to) : std::nullopt;
  const int result = call(from_dir, from, to_dir, to, flags);
  if (result == 0 && folder && ino) {
    if (flags & RENAME_EXCHANGE) {
      // An exchange succeeds only when both names exist, so other holds a value here. Swapping a
      // (inode 5) with b (inode 7) stores ino 5 and other 7.
      recorder::add(recorder::names(Op::exchange, *folder, from, *ino, to, *other));
    } else {
      recorder::add(recorder::names(Op::rename, *folder, from, *ino, to));
    }
  }
  return result;
}

// Goes through renameat2 so that the hook and the recording see plain renames too.
int renameat(int from_dir, const char* from, int to_dir, const char* to) noexcept {
  return renameat2(from_dir, from, to_dir, to, 0);
}

}  // extern "C"
