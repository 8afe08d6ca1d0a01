#include "page_text.hpp"

#include <glib.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "json_text.hpp"
#include "split_listing.hpp"
#include "vault.hpp"

namespace host {

namespace {

constexpr std::uint64_t highs = 0x8080808080808080ULL;

// Counted over the text's bytes: those beyond ASCII, the first bytes of letters beyond ASCII,
// and the first bytes of letters beyond the Basic Multilingual Plane (two UTF-16 units each).
struct Counts {
  std::size_t high = 0;
  std::size_t letters = 0;
  std::size_t astral = 0;
};

void count_word(Counts& counts, std::uint64_t word) {
  const std::uint64_t high = word & highs;
  if (!high) return;
  const std::uint64_t lead = high & (word << 1);
  counts.high += std::popcount(high);
  counts.letters += std::popcount(lead);
  counts.astral += std::popcount(lead & (word << 2) & (word << 3));
}

std::uint64_t word_at(const std::string& text, std::size_t at) {
  std::uint64_t word;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

Counts count(const std::string& text) {
  Counts counts;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) count_word(counts, word_at(text, i));
  std::uint64_t rest = 0;
  std::memcpy(&rest, text.data() + i, text.size() - i);
  count_word(counts, rest);
  return counts;
}

// Writes the letter that starts at `at` as its UTF-16 code units and answers its length in bytes.
std::size_t append_escaped_letter(std::string& out, const std::string& text, std::size_t at) {
  gunichar code = g_utf8_get_char(text.data() + at);
  if (code < 0x10000) {
    append_unicode_escape(out, code);
  } else {
    code -= 0x10000;
    append_unicode_escape(out, 0xd800 + (code >> 10));
    append_unicode_escape(out, 0xdc00 + (code & 0x3ff));
  }
  return g_utf8_skip[static_cast<unsigned char>(text[at])];
}

}  // namespace

void narrow_for_page(std::string& text) {
  // The page decodes the texts of a split listing one by one, each as compact as it can be, and
  // the paths of its JSON parse into less memory from the letters than from their escapes.
  if (split_json_start(text)) return;
  const Counts counts = count(text);
  if (counts.letters == 0) return;
  // A letter outside the plane is two units, and two escapes.
  const std::size_t ascii = text.size() - counts.high;
  const std::size_t units = ascii + counts.letters + counts.astral;
  const std::size_t escaped = ascii + 6 * (counts.letters + counts.astral);
  if (3 * escaped > 2 * (2 * units) || !vault::valid_utf8(text)) return;
  std::string out;
  out.reserve(escaped);
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = 0; i < text.size(); ++i) {
    while (i + 8 <= text.size() && !(word_at(text, i) & highs)) i += 8;
    if (i == text.size()) break;
    if (static_cast<unsigned char>(text[i]) < 0x80) continue;
    out.append(text, run, i - run);
    i += append_escaped_letter(out, text, i) - 1;
    run = i + 1;
  }
  out.append(text, run, text.size() - run);
  text = std::move(out);
}

}  // namespace host
