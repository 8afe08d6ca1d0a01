#include "json_text.hpp"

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

}  // namespace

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
    const std::string_view escape = escape_of(static_cast<unsigned char>(text[i]), buffer);
    if (escape.empty()) continue;
    out.append(text.data() + run, i - run);
    out += escape;
    run = i + 1;
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

void append_files(std::string& out, const std::vector<vault::File>& files) {
  out += '[';
  for (std::size_t i = 0; i < files.size(); ++i) {
    const vault::File& file = files[i];
    if (i > 0) out += ',';
    out += "{\"path\":";
    append_json_string(out, file.path);
    out += ",\"text\":";
    append_json_string(out, file.text);
    out += ",\"hash\":";
    if (file.hash && !file.hash->empty()) {
      append_json_string(out, *file.hash);
    } else {
      out += "null";
    }
    out += '}';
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
