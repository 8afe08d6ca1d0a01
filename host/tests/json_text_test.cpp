// The JSON text the page receives: the same bytes nlohmann's writer gives, without its document.
#include "json_text.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

std::string library_form(const std::string& text) {
  return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string ours(std::string_view text) {
  std::string out;
  host::append_json_string(out, text);
  return out;
}

TEST(JsonText, StringsAreWrittenAsTheLibraryWritesThem) {
  for (int byte = 0; byte < 256; ++byte) {
    // At every offset in and around eight-byte words, alone and among Cyrillic letters.
    for (std::size_t at = 0; at < 18; ++at) {
      std::string text = "abcdefghijklmnopq";
      text.insert(at, 1, static_cast<char>(byte));
      EXPECT_EQ(ours(text), library_form(text)) << "byte " << byte << " at " << at;
      const std::string cyrillic = "Утро, кофе " + text + " и план";
      EXPECT_EQ(ours(cyrillic), library_form(cyrillic)) << "byte " << byte << " at " << at;
    }
  }
  const std::string cases[] = {
      "",
      "Утро, кофе и план на день",
      "\u2028\u2029 \U0001F600 \"quoted\" back\\slash /slash \x7f",
      std::string("nul\0inside", 10),
      "\xff",              // never a UTF-8 byte
      "caf\xe9 au lait",   // Latin-1
      "\xc3",              // a two-byte letter cut short at the end
      "\xe2\x82",          // a three-byte one cut short
      "\xe2\x82 and on",   // cut short in the middle
      "\xc0\xaf",          // an overlong slash
      "\xed\xa0\x80",      // a surrogate
      "\xf4\x90\x80\x80",  // above U+10FFFF
      "\x80\x80 lone continuation bytes",
      "ok \xf0\x9f\x98 then \xf0\x9f\x98\x80",
  };
  for (const auto& text : cases) EXPECT_EQ(ours(text), library_form(text)) << testing::PrintToString(text);
}

TEST(JsonText, FileListsMatchTheRecordsThePageReads) {
  const std::vector<vault::File> files = {
      {"Дни/a.md", "текст\n", vault::hash("текст\n")},
      {"Дела/b.md", "", std::nullopt},
      {"Дела/c.md", "x", ""},
  };
  const json expected = json::array({
      {{"path", "Дни/a.md"}, {"text", "текст\n"}, {"hash", vault::hash("текст\n")}},
      {{"path", "Дела/b.md"}, {"text", ""}, {"hash", nullptr}},
      {{"path", "Дела/c.md"}, {"text", "x"}, {"hash", nullptr}},
  });
  EXPECT_EQ(host::files_text(files), expected.dump());
  EXPECT_EQ(host::files_text({}), "[]");
  const auto parsed = vault::file_from_json(json::parse(host::files_text(files))[0]);
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(parsed->text, files[0].text);
  EXPECT_EQ(parsed->hash, files[0].hash);
}

}  // namespace
