#include "attach.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "uuid.hpp"

namespace vault {

namespace {

// In-kernel copy where the file systems allow it, a plain read-write loop otherwise.
Result<void> copy_bytes(int from, int to) {
  bool kernel = true;
  char buffer[1 << 16];
  for (;;) {
    if (kernel) {
      const ssize_t n = os::copy_range(from, to, std::size_t{1} << 30);
      if (n == 0) return {};
      if (n > 0) continue;
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EPERM)
        return fail(err(errno));
      kernel = false;
    }
    const ssize_t got = os::read_some(from, buffer, sizeof buffer);
    if (got == 0) return {};
    if (got < 0) return fail(err(errno));
    if (auto put = os::write_all(to, std::string_view(buffer, static_cast<std::size_t>(got))); !put) return put;
  }
}

}  // namespace

std::string display_name(const fs::path& path) { return lossy_utf8(path.filename().native()); }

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

Result<std::string> attach(const Root& root, const fs::path& source, std::string_view name) {
  auto folder = make_folder(root, attachments_folder);
  if (!folder) return fail(folder.error());

  std::string hex = uuid_lower(random_uuid());
  hex.erase(8, 1);
  const std::string stored = hex.substr(0, 10) + "-" + clean_name(name);
  if (!portable(stored)) return fail("path");

  // Only a regular file is copied, opened without waiting: a FIFO would block every journal
  // command behind this one, and a device such as /dev/zero would copy until the disk is full.
  auto from = open_regular(AT_FDCWD, source.c_str(), 0);
  if (!from) return fail(from.error());
  auto to = os::open_at(folder->get(), stored.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
  if (!to) return fail(to.error());
  if (auto copied = copy_bytes(from->get(), to->get()); !copied) {
    // Nothing links to a partial copy and it is a copy of nothing: remove it.
    os::remove_at(folder->get(), stored.c_str());
    return fail(copied.error());
  }
  return stored;
}

}  // namespace vault
