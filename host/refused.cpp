#include "refused.hpp"

#include <cerrno>

namespace vault {

std::optional<std::string> name_refusal(std::string_view name) {
  // The name rules are written for UTF-8, so that comes first.
  if (!valid_utf8(name)) return "utf8";
  if (!portable(name)) return "name";
  return std::nullopt;
}

std::string read_refusal(std::string_view error) {
  if (error == not_utf8) return "utf8";
  if (error == err(EACCES) || error == err(EPERM)) return "access";
  if (error == err(EFBIG)) return "size";
  return std::string(error);
}

bool left_out(std::string_view error) {
  // "link" and "path" are the reader's answers for a link and for a FIFO or a device.
  return error == err(ENOENT) || error == err(EISDIR) || error == "link" || error == "path";
}

File skipped(std::string_view rel, std::string reason) {
  return File{lossy_utf8(rel), {}, std::nullopt, std::move(reason)};
}

Result<std::optional<File>> listed_entry(const Root& root, std::string_view rel) {
  if (!is_entry_path(rel)) return fail("path");
  const std::size_t slash = rel.find('/');
  const std::string name(rel.substr(slash + 1));
  if (auto refusal = name_refusal(name)) return skipped(rel, std::move(*refusal));
  auto folder = open_folder(root, rel.substr(0, slash));
  if (!folder) return fail(std::move(folder.error()));
  if (!*folder) return std::optional<File>();
  auto file = read((*folder)->get(), name.c_str(), std::string(rel));
  if (file) return std::optional<File>(std::move(*file));
  if (left_out(file.error())) return std::optional<File>();
  return skipped(rel, read_refusal(file.error()));
}

}  // namespace vault
