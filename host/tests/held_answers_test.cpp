/*
 * Checks the store that holds an answer's text until the page has fetched it. hold_answer returns
 * an address, and take_part wants that address followed by a slash and a part index. A part is
 * given out once, the text goes with its last part, and drop_answers empties the store.
 */
#include "shell/held_answers.hpp"

#include <gtest/gtest.h>

#include "split_listing.hpp"

using namespace shell;

namespace {

std::string text_of(const std::optional<Part>& part) {
  return part ? part->text->substr(part->offset, part->size) : "(none)";
}

}  // namespace

TEST(HeldAnswers, EachIsGivenOnceAtItsOwnAddress) {
  const std::string first = hold_answer("[1]");
  const std::string second = hold_answer("[2]");
  EXPECT_EQ(first.rfind("ipc://answer/", 0), 0u);
  EXPECT_EQ(first.substr(first.rfind('/')), "/3") << "the address ends in the size";
  EXPECT_NE(first, second);
  EXPECT_EQ(text_of(take_part(second + "/0")), "[2]");
  EXPECT_EQ(take_part(second + "/0"), std::nullopt);
  EXPECT_EQ(text_of(take_part(first + "/0")), "[1]");
  EXPECT_EQ(take_part("ipc://answer/"), std::nullopt);
  EXPECT_EQ(take_part(first), std::nullopt);
}

TEST(HeldAnswers, ALargeAnswerComesInBoundedPartsThatAddUpToIt) {
  // The brackets and quotes add four bytes, so the text is 2 * part_bytes + 14 long: two full
  // parts, a third of 14 bytes, and no part 3.
  std::string text = "[\"" + std::string(2 * part_bytes + 10, 'x') + "\"]";
  const std::string address = hold_answer(text);
  EXPECT_EQ(take_part(address + "/3"), std::nullopt) << "no part past the end";
  std::string parts[3];
  for (int index : {2, 0, 1}) {
    auto part = take_part(address + "/" + std::to_string(index));
    ASSERT_TRUE(part) << index;
    EXPECT_LE(part->size, part_bytes);
    EXPECT_STREQ(part->mime, "application/json");
    parts[index] = text_of(part);
  }
  EXPECT_EQ(parts[0] + parts[1] + parts[2], text);
  EXPECT_EQ(take_part(address + "/1"), std::nullopt) << "let go with its last part";
}

TEST(HeldAnswers, ASplitListingIsServedAsItsOwnType) {
  // Plain JSON goes out as application/json; a text that opens with split_mark gets split_mime
  // instead.
  const std::string address = hold_answer(std::string(1, host::split_mark) + "2\nab[{\"path\":\"a\",\"bytes\":2}]");
  auto part = take_part(address + "/0");
  ASSERT_TRUE(part);
  EXPECT_STREQ(part->mime, split_mime);
}

TEST(HeldAnswers, AReplacedPageLeavesNothingHeld) {
  const std::string address = hold_answer(std::string(3 << 20, 'x'));
  drop_answers();
  EXPECT_EQ(take_part(address + "/0"), std::nullopt);
}
