// The form of a JSON answer for the page: mostly-ASCII texts in ASCII alone, the same values.
#include "page_text.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "split_listing.hpp"

namespace {

using json = nlohmann::ordered_json;

std::string narrowed(std::string text) {
  host::narrow_for_page(text);
  return text;
}

// Enough ASCII around a value that its letters are a small part of the text.
json among_ascii(const std::string& value) { return json::array({std::string(2000, 'a'), value}); }

TEST(PageText, MostlyAsciiTextsGetTheLibrarysAsciiEscapes) {
  const std::string values[] = {
      "Утро, кофе и план",
      "café, naïve, «quotes»",  // Latin-1, still two bytes a letter once any letter is wider
      "a dash — and € and \u2028\u2029",
      "\U0001F600 and \U00010000 and \U0010FFFF",  // beyond the plane: surrogate pairs
      "\"quoted\" back\\slash\n\ttabbed \x01",
      "ж",
  };
  for (const auto& value : values) {
    const json doc = among_ascii(value);
    const std::string text = narrowed(doc.dump());
    EXPECT_EQ(text, doc.dump(-1, ' ', true)) << value;
    EXPECT_EQ(json::parse(text), doc) << value;
  }
  // DEL is ASCII: it stays as it is, where the library would escape it.
  const json del = among_ascii(
      "a\x7f"
      "b ж");
  EXPECT_EQ(json::parse(narrowed(del.dump())), del);
}

TEST(PageText, TextsMostlyInOtherLettersAreLeftAsTheyAre) {
  // n ASCII bytes and k two-byte letters: escaped the page holds n + 6k bytes, as it is
  // 2 (n + k); escapes are taken while they need at most two thirds of that, k <= n / 14.
  struct Case {
    std::size_t ascii;
    std::size_t letters;
    bool escaped;
  };
  for (const Case& c : {Case{1400, 100, true}, Case{1400, 101, false}, Case{10, 1000, false}, Case{100, 0, false}}) {
    std::string text = "\"" + std::string(c.ascii - 2, 'a');
    for (std::size_t i = 0; i < c.letters; ++i) text += "ж";
    text += '"';
    const std::string out = narrowed(text);
    EXPECT_EQ(out != text, c.escaped) << c.ascii << " + " << c.letters;
    EXPECT_EQ(json::parse(out), json::parse(text)) << c.ascii << " + " << c.letters;
  }
}

TEST(PageText, TextThatIsNotUtf8IsLeftAsItIs) {
  const std::string ascii(2000, 'a');
  for (const std::string& bad :
       {ascii + "\xff", ascii + "\xe2\x82", ascii + "\xc3", "\x80" + ascii, ascii + "\xed\xa0\x80"})
    EXPECT_EQ(narrowed(bad), bad);
}

// Its texts are cut by their sizes in bytes, so not one byte of them may move.
TEST(PageText, ASplitListingIsLeftAsItIs) {
  const std::string texts = "Утро ж";
  const std::string listing = host::split_mark + std::to_string(texts.size()) + "\n" + texts +
                              among_ascii("{\"path\":\"Дни/1.md\",\"bytes\":9}").dump();
  EXPECT_EQ(narrowed(listing), listing);
}

}  // namespace
