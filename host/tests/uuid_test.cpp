/*
 * Pins down how UUID text and the 16-byte Uuid value turn into each other. One fixed value, given
 * as bytes and in its written forms, drives the parsing and formatting tests, so a swapped byte or
 * digit shows at once; the last test draws fresh random values instead.
 */
#include "uuid.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr Uuid sample = {0x67, 0xe5, 0x50, 0x44, 0x10, 0xb1, 0x42, 0x6f,
                         0x92, 0x47, 0xbb, 0x68, 0x0e, 0x5f, 0xe0, 0xc8};

TEST(Uuid, ParsesEveryStandardForm) {
  for (const char* text : {
           "67e55044-10b1-426f-9247-bb680e5fe0c8",
           "67E55044-10B1-426F-9247-BB680E5FE0C8",
           "67e55044-10B1-426f-9247-Bb680e5Fe0c8",
           "67e5504410b1426f9247bb680e5fe0c8",
           "67E5504410B1426F9247BB680E5FE0C8",
           "{67e55044-10b1-426f-9247-bb680e5fe0c8}",
           "urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8",
           "URN:UUID:67E55044-10B1-426F-9247-BB680E5FE0C8",
       }) {
    const auto parsed = parse_uuid(text);
    ASSERT_TRUE(parsed) << text << ": " << parsed.error();
    EXPECT_EQ(*parsed, sample) << text;
  }
}

TEST(Uuid, RefusesMalformedTextWithAReason) {
  // Positions in the messages count bytes from 1, so the misplaced '-' at index 7 is reported at
  // position 8. The length is judged before the characters: 32 bare digits, 36 with dashes, 38
  // with braces and 45 with the nine characters of urn:uuid: in front.
  struct Case {
    const char* text;
    const char* error;
  };
  // The last text is 36 bytes long and so passes the length check; its byte 0xd0 is not ASCII and
  // is shown as a number.
  for (const auto& [text, error] : std::initializer_list<Case>{
           {"", "invalid UUID length: expected 32, 36, 38 or 45 characters, found 0"},
           {"67e55044-10b1-426f-9247-bb680e5fe0c",
            "invalid UUID length: expected 32, 36, 38 or 45 characters, found 35"},
           {"67e55044-10b1-426f-9247-bb680e5fe0c8 ",
            "invalid UUID length: expected 32, 36, 38 or 45 characters, found 37"},
           {"67e55044-10b1-426f-9247-bb680e5fe0cg", "invalid character in UUID: 'g' at position 36"},
           {"67e5504410b1426f9247bb680e5fe0c-", "invalid character in UUID: '-' at position 32"},
           {"67e55044+10b1-426f-9247-bb680e5fe0c8", "invalid UUID: expected '-' at position 9, found '+'"},
           {"67e5504-410b1-426f-9247-bb680e5fe0c8", "invalid character in UUID: '-' at position 8"},
           {"(67e55044-10b1-426f-9247-bb680e5fe0c8)", "invalid character in UUID: '(' at position 1"},
           {"{67e55044-10b1-426f-9247-bb680e5fe0c8)", "invalid character in UUID: ')' at position 38"},
           {"urn:uuix:67e55044-10b1-426f-9247-bb680e5fe0c8", "invalid character in UUID: 'x' at position 8"},
           {"67e55044-10b1-426f-9247-bb680e5fe0\xd0\xaf", "invalid character in UUID: byte 0xd0 at position 35"},
       }) {
    const auto parsed = parse_uuid(text);
    ASSERT_FALSE(parsed) << text;
    EXPECT_EQ(parsed.error(), error) << text;
  }
}

TEST(Uuid, FormatsBothCasesAndRoundTrips) {
  EXPECT_EQ(uuid_lower(sample), "67e55044-10b1-426f-9247-bb680e5fe0c8");
  EXPECT_EQ(uuid_upper(sample), "67E55044-10B1-426F-9247-BB680E5FE0C8");
  EXPECT_EQ(parse_uuid(uuid_upper(sample)), sample);
}

TEST(Uuid, RandomValuesAreVersion4AndDistinct) {
  std::set<Uuid> seen;
  for (int i = 0; i < 200; ++i) {
    const Uuid id = random_uuid();
    // The high half of byte 6 holds the version, as in the 0x42 of sample. The top two bits of
    // byte 8 must be 10, so that byte lies between 0x80 and 0xbf.
    EXPECT_EQ(id[6] >> 4, 4);
    EXPECT_EQ(id[8] & 0xc0, 0x80);
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
