/*
 * Checks the minutes:seconds:hundredths text made from a float number of seconds.
 */
#include "game/framework/expand/time_expand.h"

#include <gtest/gtest.h>  // tests

namespace {

TEST(TimeExpand, FloatToTimeTruncatesEachPartInFloatArithmetic) {
  struct Case {
    float time;
    const char* expected;
  };
  // 75.5 gives 1 minute, 15 seconds and 0.5 * 100 = 50. Minutes never roll over into hours, and a
  // negative time puts its sign on each part.
  const Case cases[] = {
      {0.0f, "00:00:00"},    {75.5f, "01:15:50"},  {125.25f, "02:05:25"},     {3600.0f, "60:00:00"},
      {59.99f, "00:59:99"},  {61.07f, "01:01:06"}, {6000.5f, "100:00:50"},    {-75.5f, "-01:-15:-50"},
      {0.01f, "00:00:01"},  // 0.01f * 100 is 1 in float arithmetic, 0.99999997... in double
  };
  for (const auto& c : cases) EXPECT_EQ(Expand::TimeExpand::FloatToTime(c.time), c.expected) << c.time;
}

}  // namespace
