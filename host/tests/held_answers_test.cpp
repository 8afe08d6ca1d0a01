/*
 * Checks that hold_answer gives each text its own address, that take_answer hands a text back once
 * and then nothing, and that drop_answers empties what is held, even a 3 MiB text.
 */
#include "shell/held_answers.hpp"

#include <gtest/gtest.h>

using namespace shell;

TEST(HeldAnswers, EachIsGivenOnceAtItsOwnAddress) {
  const std::string first = hold_answer("[1]");
  const std::string second = hold_answer("[2]");
  EXPECT_EQ(first.rfind("ipc://answer/", 0), 0u);
  EXPECT_NE(first, second);
  EXPECT_EQ(take_answer(second), "[2]");
  EXPECT_EQ(take_answer(second), std::nullopt);
  EXPECT_EQ(take_answer(first), "[1]");
  EXPECT_EQ(take_answer("ipc://answer/"), std::nullopt);
}

TEST(HeldAnswers, AReplacedPageLeavesNothingHeld) {
  const std::string address = hold_answer(std::string(3 << 20, 'x'));
  drop_answers();
  EXPECT_EQ(take_answer(address), std::nullopt);
}
