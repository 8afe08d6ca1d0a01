/*
 * Wraps Linux file calls so that callers get a Result with a readable message, or a plain value or
 * bool with errno left to consult. Much of it works relative to an open folder descriptor, which
 * keeps an operation in that folder even if its path is renamed meanwhile. New content goes
 * through TempFile, which writes and syncs a randomly named file; a rename within the folder can
 * then give it its final name, replacing what is there or refusing to. The temporary names made
 * here are the ones is_temp_name recognises, so both must change together.
 */
#include "os.hpp"

#include <fcntl.h>
#include <locale.h>
#include <sched.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "uuid.hpp"

namespace os {

namespace {

// Sync tools skip such a name and never carry it to another computer: Syncthing takes it for one
// of its own temporary files, Nextcloud and Dropbox skip every "~*.tmp".
constexpr std::string_view temp_prefix = "~syncthing~lumeth-";
constexpr std::string_view temp_suffix = ".tmp";
// The form earlier versions gave their files, which the sweep still knows to be temporary.
constexpr std::string_view old_temp_prefix = ".tmp";
constexpr std::size_t temp_letters = 6;
constexpr std::string_view temp_characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Each of the first six noise bytes picks one of 62 characters by remainder: 200 % 62 is 14, the
// letter O.
std::string temp_name() {
  const Uuid noise = random_uuid();
  std::string name(temp_prefix);
  for (std::size_t i = 0; i < temp_letters; ++i) name += temp_characters[noise[i] % temp_characters.size()];
  return name += temp_suffix;
}

bool random_letters(std::string_view letters) {
  return letters.size() == temp_letters && letters.find_first_not_of(temp_characters) == std::string_view::npos;
}

}  // namespace

void Fd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

// The message is taken in the C locale, so it stays the same whatever language the desktop uses:
// ENOENT gives "No such file or directory (os error 2)".
std::string err(int errno_value) {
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

Result<Fd> open_at(int dir, const char* name, int flags, mode_t mode) {
  const int fd = retry([&] { return ::openat(dir, name, flags | O_CLOEXEC, mode); });
  if (fd < 0) {
    // Building the message may overwrite errno, which callers still test after a failure, as
    // TempFile::write does for EEXIST.
    const int error = errno;
    std::string text = err(error);
    errno = error;
    return fail(std::move(text));
  }
  return Fd(fd);
}

Result<void> write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = retry([&] { return ::write(fd, bytes.data(), bytes.size()); });
    if (n < 0) return fail(err(errno));
    // A write may take only part of the bytes: if 4 of 10 are accepted, the loop goes on with the
    // last 6.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

Result<void> place_new(int folder, const std::string& from, const std::string& to) {
  if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  // Only these two mean that the rename itself is unsupported; any other error, EEXIST for a taken
  // name included, is final.
  if (errno != EINVAL && errno != ENOSYS) return fail(err(errno));
  // Network and older file systems lack that rename; a hard link is refused just the same when
  // the name is taken.
  if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) return fail(err(errno));
  ::unlinkat(folder, from.c_str(), 0);
  return {};
}

Result<void> sync(int fd) {
  if (retry([&] { return ::fsync(fd); }) != 0) return fail(err(errno));
  return {};
}

Result<Listing> Listing::of(int folder) {
  // Opening "." anew gives the listing its own read position and leaves the caller's descriptor
  // open when the listing closes.
  auto own = open_at(folder, ".", O_RDONLY | O_DIRECTORY);
  if (!own) return fail(own.error());
  Listing listing;
  listing.dir_.reset(::fdopendir(own->get()));
  if (!listing.dir_) return fail(err(errno));
  own->release();  // the listing owns the descriptor now
  return listing;
}

Result<const dirent*> Listing::next() {
  // readdir returns null both at the end and on failure; only an errno cleared beforehand tells
  // them apart. The end is a successful null.
  errno = 0;
  const dirent* entry = ::readdir(dir_.get());
  if (!entry && errno != 0) return fail(err(errno));
  return entry;
}

TempFile::~TempFile() {
  if (created_) ::unlinkat(folder_, name_.c_str(), 0);
}

Result<void> TempFile::write(std::string_view bytes) {
  Fd file;
  // O_EXCL refuses a name in use, so another is drawn, up to 100 times; any other error ends the
  // loop at once.
  for (int attempt = 1; !file; ++attempt) {
    name_ = temp_name();
    auto opened = open_at(folder_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (opened) {
      file = std::move(*opened);
    } else if (errno != EEXIST || attempt == 100) {
      return fail(opened.error());
    }
  }
  // Set before the first byte is written, so that the destructor also removes a file whose write
  // or sync fails.
  created_ = true;
  if (auto written = write_all(file.get(), bytes); !written) return written;
  if (auto synced = sync(file.get()); !synced) return synced;
  // A failing close can report a write the disk refused late; the descriptor is gone either way.
  if (::close(file.release()) != 0) return fail(err(errno));
  return {};
}

Result<void> rename_in(int folder, const char* from, const char* to) {
  if (::renameat(folder, from, folder, to) != 0) return fail(err(errno));
  return {};
}

bool exists_no_follow(const char* path) {
  struct stat info {};
  return ::lstat(path, &info) == 0;
}

// Describes a link itself, not its target, which is how remove_copy in keep.cpp can refuse one.
std::optional<struct stat> stat_at(int dir, const char* name) {
  struct stat info {};
  if (::fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return info;
}

std::optional<struct stat> stat_of(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return info;
}

std::optional<long> file_system_of(int fd) {
  struct statfs system {};
  if (::fstatfs(fd, &system) != 0) return std::nullopt;
  return static_cast<long>(system.f_type);
}

// Gives the calling thread a private copy of the descriptor table; what it opens or closes
// afterwards does not show in other threads.
void own_descriptor_table() { ::unshare(CLONE_FILES); }

ssize_t read_some(int fd, void* into, std::size_t size) {
  return retry([&] { return ::read(fd, into, size); });
}

ssize_t read_some_at(int fd, void* into, std::size_t size, off_t at) {
  return retry([&] { return ::pread(fd, into, size, at); });
}

// Null offsets make the kernel use and advance both files' own positions, so repeated calls
// continue where the last stopped; one may copy less than size.
ssize_t copy_range(int from, int to, std::size_t size) {
  return ::copy_file_range(from, nullptr, to, nullptr, size, 0);
}

ssize_t random_bytes(void* into, std::size_t size) { return ::getrandom(into, size, 0); }

bool remove_at(int dir, const char* name) { return ::unlinkat(dir, name, 0) == 0; }

bool make_folder_at(int dir, const char* name) { return ::mkdirat(dir, name, 0777) == 0; }

bool rename_at(int dir, const char* from, const char* to, unsigned flags) {
  // Without flags the older call suffices, and it also works where renameat2 is unsupported.
  if (flags == 0) return ::renameat(dir, from, dir, to) == 0;
  return ::renameat2(dir, from, dir, to, flags) == 0;
}

bool may_change(int dir) { return ::faccessat(dir, ".", W_OK, AT_EACCESS) == 0; }

bool make_executable(int fd) { return ::fchmod(fd, 0755) == 0; }

// Returns only if execv fails, since success replaces the running program. The argument array must
// end in a null pointer.
void run_in_place(const std::string& program, const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  ::execv(program.c_str(), args.data());
}

Result<std::string> read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(err(errno));
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

Result<void> make_folder(const char* path) {
  if (::mkdir(path, 0777) != 0) return fail(err(errno));
  return {};
}

Result<void> remove_file(const char* path) {
  if (::unlink(path) != 0) return fail(err(errno));
  return {};
}

bool is_temp_name(std::string_view name) {
  if (name.starts_with(temp_prefix) && name.ends_with(temp_suffix)) {
    // In "~syncthing~lumeth-aB3xY9.tmp", 28 characters less 18 and 4 leave the six letters. Prefix
    // and suffix cannot overlap, so the subtraction never goes below zero.
    return random_letters(name.substr(temp_prefix.size(), name.size() - temp_prefix.size() - temp_suffix.size()));
  }
  return name.starts_with(old_temp_prefix) && random_letters(name.substr(old_temp_prefix.size()));
}

}  // namespace os
