/*
 * Converts UUIDs between text and 16 bytes and draws random ones. parse_uuid picks the form from
 * the text's length alone, checks any wrapping, and leaves the digits to parse_digits; both letter
 * cases of output share format and differ only in the digit table. Parsing does not check version
 * or variant bits, so any 128-bit value is accepted.
 */
#include "uuid.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "os.hpp"

namespace {

constexpr std::string_view urn_prefix = "urn:uuid:";

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Names the offending byte so that the error text stays valid UTF-8 whatever the input was.
std::string describe(char c) {
  // Unsigned, so that bytes from 0x80 up do not turn negative and are printed as two hex digits. A
  // space is also shown as a byte, 0x20.
  const auto byte = static_cast<unsigned char>(c);
  char out[16];
  if (byte >= 0x21 && byte <= 0x7e) {
    std::snprintf(out, sizeof out, "'%c'", c);
  } else {
    std::snprintf(out, sizeof out, "byte 0x%02x", byte);
  }
  return out;
}

std::string invalid_character(std::string_view text, std::size_t at) {
  return "invalid character in UUID: " + describe(text[at]) + " at position " + std::to_string(at + 1);
}

// Hex digits, with hyphens exactly after 8, 12, 16 and 20 digits when `hyphens` is set.
Result<Uuid> parse_digits(std::string_view text, std::size_t offset, std::size_t length, bool hyphens) {
  // The range must hold exactly 32 digits, as 32 plain or 36 hyphenated characters do; more would
  // write past the 16 bytes. Indexes refer to the whole text, so reported positions count a brace
  // or URN prefix.
  Uuid id{};
  std::size_t digits = 0;
  for (std::size_t i = offset; i < offset + length; ++i) {
    const char c = text[i];
    // Offsets count the hyphens already passed: 8, 12 + 1, 16 + 2 and 20 + 3.
    if (hyphens && (i - offset == 8 || i - offset == 13 || i - offset == 18 || i - offset == 23)) {
      if (c != '-')
        return fail("invalid UUID: expected '-' at position " + std::to_string(i + 1) + ", found " + describe(c));
      continue;
    }
    const int value = hex_value(c);
    if (value < 0) return fail(invalid_character(text, i));
    // The first digit of a pair moves up when the second arrives: "7f" gives 0x07, then 0x7f.
    id[digits / 2] = static_cast<std::uint8_t>(id[digits / 2] << 4 | value);
    ++digits;
  }
  return id;
}

std::string format(const Uuid& id, const char* digits) {
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += digits[id[i] >> 4];
    out += digits[id[i] & 0x0f];
  }
  return out;
}

}  // namespace

Result<Uuid> parse_uuid(std::string_view text) {
  switch (text.size()) {
    case 32:
      return parse_digits(text, 0, 32, false);
    case 36:
      return parse_digits(text, 0, 36, true);
    case 38:
      if (text.front() != '{') return fail(invalid_character(text, 0));
      if (text.back() != '}') return fail(invalid_character(text, 37));
      return parse_digits(text, 1, 36, true);
    case 45:
      // The URN scheme and namespace are case-insensitive.
      for (std::size_t i = 0; i < urn_prefix.size(); ++i) {
        if (ascii_lower(text[i]) != urn_prefix[i]) return fail(invalid_character(text, i));
      }
      return parse_digits(text, urn_prefix.size(), 36, true);
    default:
      return fail("invalid UUID length: expected 32, 36, 38 or 45 characters, found " + std::to_string(text.size()));
  }
}

std::string uuid_lower(const Uuid& id) { return format(id, "0123456789abcdef"); }

std::string uuid_upper(const Uuid& id) { return format(id, "0123456789ABCDEF"); }

Uuid random_uuid() {
  Uuid id{};
  std::size_t filled = 0;
  // The generator may return fewer bytes than asked or be interrupted by a signal, so the loop
  // goes on until all 16 are filled.
  while (filled < id.size()) {
    const ssize_t got = os::random_bytes(id.data() + filled, id.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      // Tokens and file names must never come from a weak source; without the kernel's
      // generator there is no safe way on.
      std::perror("getrandom");
      std::abort();
    }
    filled += static_cast<std::size_t>(got);
  }
  // Sets the version to 4 and the variant bits to binary 10, leaving 122 random bits: 0xff becomes
  // 0x4f in byte 6 and 0xbf in byte 8.
  id[6] = static_cast<std::uint8_t>((id[6] & 0x0f) | 0x40);
  id[8] = static_cast<std::uint8_t>((id[8] & 0x3f) | 0x80);
  return id;
}
