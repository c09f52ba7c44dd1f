/*
 * Checks text-to-number parsing, where both conversions return float and accept either text or a
 * pointer to it, and bad text, overflow and a null pointer each raise their own error.
 */
#include "game/framework/expand/string_expand.h"

#include <gtest/gtest.h>  // tests

#include <string>  // absent-text pointer

#include "engine/core/errors.h"  // expected failures

namespace {

using Expand::StringExpand;

TEST(StringExpand, ToIntParsesAnIntegerThenRoundsToFloat) {
  EXPECT_EQ(StringExpand::ToInt("42"), 42.0f);
  EXPECT_EQ(StringExpand::ToInt(" -7 "), -7.0f);
  // 16777217 is 2^24 + 1, which float cannot hold, so it rounds to the even neighbour 16777216.
  EXPECT_EQ(StringExpand::ToInt("16777217"), 16777216.0f);
  EXPECT_THROW(StringExpand::ToInt("4.5"), engine::FormatError);
  // One above the largest 32-bit signed integer.
  EXPECT_THROW(StringExpand::ToInt("2147483648"), engine::OverflowError);
}

TEST(StringExpand, ToFloatParsesInvariantText) {
  EXPECT_EQ(StringExpand::ToFloat("1,000.5"), 1000.5f);
  const std::string text = " -2.5e3 ";
  EXPECT_EQ(StringExpand::ToFloat(&text), -2500.0f);
  EXPECT_THROW(StringExpand::ToFloat("abc"), engine::FormatError);
}

TEST(StringExpand, AbsentTextIsArgumentNull) {
  const std::string* none = nullptr;
  EXPECT_THROW(StringExpand::ToFloat(none), engine::ArgumentNullError);
  EXPECT_THROW(StringExpand::ToInt(none), engine::ArgumentNullError);
}

}  // namespace
