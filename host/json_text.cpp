#include "json_text.hpp"

#include <cstdint>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

namespace host {

namespace {

constexpr char hex_digits[] = "0123456789abcdef";

// The escape of one byte that may not stand as it is inside a JSON string, or nothing.
std::string_view escape_of(unsigned char byte, char (&buffer)[6]) {
  switch (byte) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      break;
  }
  if (byte >= 0x20) return {};
  buffer[0] = '\\';
  buffer[1] = 'u';
  buffer[2] = '0';
  buffer[3] = '0';
  buffer[4] = hex_digits[byte >> 4];
  buffer[5] = hex_digits[byte & 0xf];
  return {buffer, 6};
}

constexpr std::uint64_t ones = 0x0101010101010101ULL;
constexpr std::uint64_t highs = 0x8080808080808080ULL;

// Whether some byte of the word is below n (n at most 128), for words of bytes below 128 as
// well as above: the classic test for a zero byte, shifted.
constexpr std::uint64_t has_less(std::uint64_t word, std::uint64_t n) { return (word - ones * n) & ~word & highs; }
constexpr std::uint64_t has_byte(std::uint64_t word, std::uint64_t byte) { return has_less(word ^ (ones * byte), 1); }

bool plain_word(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return !has_less(word, 0x20) && !has_byte(word, '"') && !has_byte(word, '\\');
}

}  // namespace

void append_unicode_escape(std::string& out, std::uint32_t unit) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += hex_digits[(unit >> shift) & 0xf];
}

void append_json_string(std::string& out, std::string_view text) {
  // Text that is not UTF-8 is rare (a folder name, say) and its replacement rules are subtle:
  // the library's own writer gives it exactly the same form as everywhere else.
  if (!vault::valid_utf8(text)) {
    out += nlohmann::ordered_json(std::string(text))
               .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return;
  }
  out += '"';
  std::size_t run = 0;  // start of the bytes not yet copied
  char buffer[6];
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Most of a text needs no escape: eight bytes at a time are let through when none of them
    // is a control character, a quote or a backslash.
    while (i + 8 <= text.size() && plain_word(text.data() + i)) i += 8;
    if (i == text.size()) break;
    const std::string_view escape = escape_of(static_cast<unsigned char>(text[i]), buffer);
    if (escape.empty()) continue;
    out.append(text.data() + run, i - run);
    out += escape;
    run = i + 1;
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

namespace {

// {"path", "skip"}: a file listed without its text (refused.hpp).
void append_skip(std::string& out, const vault::File& file) {
  out += "{\"path\":";
  append_json_string(out, file.path);
  out += ",\"skip\":";
  append_json_string(out, *file.skip);
  out += '}';
}

void append_hash_and_close(std::string& out, const vault::File& file) {
  out += ",\"hash\":";
  if (file.hash && !file.hash->empty()) {
    append_json_string(out, *file.hash);
  } else {
    out += "null";
  }
  out += '}';
}

}  // namespace

void append_file(std::string& out, const vault::File& file) {
  if (file.skip) return append_skip(out, file);
  out += "{\"path\":";
  append_json_string(out, file.path);
  out += ",\"text\":";
  append_json_string(out, file.text);
  append_hash_and_close(out, file);
}

void append_file_head(std::string& out, const vault::File& file) {
  if (file.skip) return append_skip(out, file);
  out += "{\"path\":";
  append_json_string(out, file.path);
  out += ",\"bytes\":";
  out += std::to_string(file.text.size());
  append_hash_and_close(out, file);
}

void append_files(std::string& out, const std::vector<vault::File>& files) {
  out += '[';
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) out += ',';
    append_file(out, files[i]);
  }
  out += ']';
}

std::string files_text(const std::vector<vault::File>& files) {
  std::size_t size = 2;
  for (const auto& file : files) size += file.path.size() + file.text.size() + 100;
  std::string out;
  out.reserve(size);
  append_files(out, files);
  return out;
}

}  // namespace host
