/*
 * Checks the split form's first line and skips the texts: in "\x1e5\nhello[]" the line feed is at
 * 2, so the JSON starts at 2 + 1 + 5 = 8.
 */
#include "split_listing.hpp"

#include <charconv>

namespace host {

std::optional<std::size_t> split_json_start(std::string_view text) {
  if (text.empty() || text[0] != split_mark) return std::nullopt;
  const std::size_t line = text.find('\n');
  if (line == std::string_view::npos) return std::nullopt;
  std::size_t size = 0;
  const auto [end, error] = std::from_chars(text.data() + 1, text.data() + line, size);
  // Comparing with the bytes left also keeps the sum below from overflowing.
  if (error != std::errc{} || end != text.data() + line || size > text.size() - line - 1) return std::nullopt;
  return line + 1 + size;
}

}  // namespace host
