#include "attach.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "uuid.hpp"

namespace vault {

namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// In-kernel copy where the file systems allow it, a plain read-write loop otherwise.
Result<void> copy_bytes(int from, int to) {
  bool kernel = true;
  char buffer[1 << 16];
  for (;;) {
    if (kernel) {
      const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
      if (n == 0) return {};
      if (n > 0) continue;
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EPERM)
        return fail(err(errno));
      kernel = false;
    }
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got == 0) return {};
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(err(errno));
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return fail(err(errno));
      }
      done += put;
    }
  }
}

}  // namespace

std::string display_name(const fs::path& path) {
  const std::string raw = path.filename().string();
  gchar* valid = g_utf8_make_valid(raw.data(), static_cast<gssize>(raw.size()));
  std::string out(valid);
  g_free(valid);
  return out;
}

std::string clean_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos) {
      out += '_';
    } else if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(name[i + 1]) <= 0x9F) {
      out += '_';  // U+0080 to U+009F
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

Result<std::string> attach(const fs::path& root, const fs::path& source, std::string_view name) {
  auto folder = safe(root, attachments_folder);
  if (!folder) return fail(folder.error());
  std::error_code code;
  fs::create_directories(*folder, code);
  if (code) return fail(err(code));

  std::string hex = uuid_lower(random_uuid());
  hex.erase(8, 1);
  const std::string stored = hex.substr(0, 10) + "-" + clean_name(name);
  auto target = safe(root, std::string(attachments_folder) + "/" + stored);
  if (!target) return fail(target.error());

  Fd from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (from.get() < 0) return fail(err(errno));
  Fd to(::open(target->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (to.get() < 0) return fail(err(errno));
  if (auto copied = copy_bytes(from.get(), to.get()); !copied) {
    // Nothing links to a partial copy and it is a copy of nothing: remove it.
    ::unlink(target->c_str());
    return fail(copied.error());
  }
  return stored;
}

}  // namespace vault
