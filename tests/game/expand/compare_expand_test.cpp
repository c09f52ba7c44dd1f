/*
 * Runs the four integer and four float range checks through tables of cases, one row per input.
 * Each row holds a function pointer, so one loop can call every variant, and the row's name is
 * printed on failure. The suffix decides which ends count as inside: A neither, B only the high
 * one, C only the low one, D both.
 */
#include "game/framework/expand/compare_expand.h"

#include <gtest/gtest.h>  // tests

#include <cmath>  // NAN

namespace {

using Expand::CompareExpand;

TEST(CompareExpand, IntRangesHonourTheirEnds) {
  using Check = bool (*)(int32_t, int32_t, int32_t);
  struct Case {
    const char* name;
    Check check;
    int32_t num, num1, num2;
    bool expected;
  };
  // With equal ends the range is one number: D accepts 5 in 5..5 and A rejects it. Ends are not
  // reordered, so 7 against 10 and 5 fails because 7 is below the low end 10.
  const Case cases[] = {
      {"A inside", CompareExpand::IntCheckRange_A, 7, 5, 10, true},
      {"A low end", CompareExpand::IntCheckRange_A, 5, 5, 10, false},
      {"A high end", CompareExpand::IntCheckRange_A, 10, 5, 10, false},
      {"A single", CompareExpand::IntCheckRange_A, 5, 5, 5, false},
      {"B low end", CompareExpand::IntCheckRange_B, 5, 5, 10, false},
      {"B high end", CompareExpand::IntCheckRange_B, 10, 5, 10, true},
      {"C low end", CompareExpand::IntCheckRange_C, 5, 5, 10, true},
      {"C high end", CompareExpand::IntCheckRange_C, 10, 5, 10, false},
      {"D single", CompareExpand::IntCheckRange_D, 5, 5, 5, true},
      {"D below", CompareExpand::IntCheckRange_D, 4, 5, 10, false},
      {"D swapped ends", CompareExpand::IntCheckRange_D, 7, 10, 5, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.check(c.num, c.num1, c.num2), c.expected) << c.name;
}

TEST(CompareExpand, FloatRangesHonourTheirEndsAndRejectNaN) {
  using Check = bool (*)(float, float, float);
  struct Case {
    const char* name;
    Check check;
    float num, num1, num2;
    bool expected;
  };
  // End cases pass the same literal as number and end, so equality is exact. Comparisons with NaN
  // are false, so a NaN in any position must give false; a check written as "not below and not
  // above" would wrongly accept it.
  const Case cases[] = {
      {"B high end", CompareExpand::FloatCheckRange_B, 1.02f, 1.01f, 1.02f, true},
      {"B low end", CompareExpand::FloatCheckRange_B, 1.01f, 1.01f, 1.02f, false},
      {"A inside", CompareExpand::FloatCheckRange_A, 0.5f, 0.0f, 1.0f, true},
      {"A high end", CompareExpand::FloatCheckRange_A, 1.0f, 0.0f, 1.0f, false},
      {"C low end", CompareExpand::FloatCheckRange_C, 0.0f, 0.0f, 1.0f, true},
      {"C high end", CompareExpand::FloatCheckRange_C, 1.0f, 0.0f, 1.0f, false},
      {"D single", CompareExpand::FloatCheckRange_D, 2.0f, 2.0f, 2.0f, true},
      {"D swapped ends", CompareExpand::FloatCheckRange_D, 0.5f, 1.0f, 0.0f, false},
      {"A NaN num", CompareExpand::FloatCheckRange_A, NAN, 0.0f, 1.0f, false},
      {"B NaN low end", CompareExpand::FloatCheckRange_B, 0.5f, NAN, 1.0f, false},
      {"C NaN high end", CompareExpand::FloatCheckRange_C, 0.5f, 0.0f, NAN, false},
      {"D NaN num", CompareExpand::FloatCheckRange_D, NAN, NAN, NAN, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.check(c.num, c.num1, c.num2), c.expected) << c.name;
}

}  // namespace
