/*
 * Checks the conversion of text to float, double and 32-bit integer, then a seeded random number
 * generator. The parse tests mostly run tables of texts through one parser, and print the failing
 * text with the failure. Accepted texts are compared for exact equality, not within a tolerance.
 * Rejected ones are sorted by error type: malformed text, a well-formed number out of range, and a
 * null pointer each raise their own error.
 */
#include "engine/core/number_parse.h"

#include <gtest/gtest.h>  // tests

#include <cmath>   // std::isnan, std::signbit
#include <limits>  // float limits
#include <set>     // values seen from Random
#include <string>  // case names

#include "engine/core/errors.h"  // expected failures
#include "engine/core/random.h"  // Random

namespace {

struct FloatCase {
  const char* text;
  float expected;
};

TEST(NumberParse, FloatAcceptsInvariantText) {
  // Commas are skipped between digits of the whole part, and white space around the number is
  // ignored. 16777219 lies halfway between the floats 16777218 and 16777220 and goes to the one
  // with the even mantissa.
  const FloatCase cases[] = {
      {"1,000.5", 1000.5f},
      {" -2.5e3 ", -2500.0f},
      {"+1.5", 1.5f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"1E+2", 100.0f},
      {"2e-1", 0.2f},
      {"1,234,567", 1234567.0f},
      {"\t3\r\n", 3.0f},
      {"0.1", 0.1f},
      {"16777217", 16777216.0f},  // halfway: ties to even
      {"16777219", 16777220.0f},
      {"3.4028235e38", std::numeric_limits<float>::max()},
      {"1e-45", std::numeric_limits<float>::denorm_min()},
      {"0.000000000000000000000000000000000000000000000000001", 0.0f},  // below the smallest float
      {"Infinity", std::numeric_limits<float>::infinity()},
      {"-INFINITY", -std::numeric_limits<float>::infinity()},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::ParseFloat(c.text), c.expected) << c.text;
}

TEST(NumberParse, NaNAndSignedZero) {
  // NaN equals nothing, itself included, and -0.0 == 0.0, so an equality table could not check
  // these. -1e-400 is too small for a double and becomes zero, but keeps its sign.
  EXPECT_TRUE(std::isnan(engine::ParseFloat(" nan ")));
  EXPECT_TRUE(std::isnan(engine::ParseDouble("NaN")));
  EXPECT_TRUE(std::signbit(engine::ParseFloat("-0.0")));
  EXPECT_TRUE(std::signbit(engine::ParseDouble("-1e-400")));
}

TEST(NumberParse, DoubleKeepsItsOwnRangeAndPrecision) {
  EXPECT_EQ(engine::ParseDouble("0.1"), 0.1);
  // Too large for a float but not for a double, so the value must not pass through a float on the
  // way.
  EXPECT_EQ(engine::ParseDouble("1e39"), 1e39);
  EXPECT_EQ(engine::ParseDouble("-1,000,000.25e-2"), -10000.0025);
  EXPECT_THROW(engine::ParseDouble("1e309"), engine::OverflowError);
}

TEST(NumberParse, FloatRejectsWhatIsNotANumber) {
  // A comma needs a digit on both sides and may not follow the decimal point; "Inf" fails although
  // "Infinity" parses.
  const char* cases[] = {"", "  ", "1.2.3", "abc", ",5", "1,", "1,,0", "1,.5", "1.5,0", "1e", "1e+",
                         "e5", ".", "-", "--1", "+ 1", "1 2", "0x10", "Inf", "1.5f", "1_000"};
  for (const char* text : cases) EXPECT_THROW(engine::ParseFloat(text), engine::FormatError) << text;
}

TEST(NumberParse, FiniteNumbersOutOfRangeOverflow) {
  // 3.4028235e38 still rounds to the largest float, while 3.4028236e38 lies past the rounding
  // limit. The last two exponents exceed 32 bits, so reading them must not wrap round.
  const char* cases[] = {"1e39", "-1e39", "3.4028236e38", "340,282,360,000,000,000,000,000,000,000,000,000,000",
                         "1e99999999999999999999", "0.0001e99999999999"};
  for (const char* text : cases) EXPECT_THROW(engine::ParseFloat(text), engine::OverflowError) << text;
}

TEST(NumberParse, Int32AcceptsSignAndWhiteSpaceOnly) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  const Case cases[] = {{"42", 42},
                        {" -7 ", -7},
                        {"+5", 5},
                        {"007", 7},
                        {"16777217", 16777217},
                        {"2147483647", 2147483647},
                        {"-2147483648", std::numeric_limits<int32_t>::min()}};
  for (const auto& c : cases) EXPECT_EQ(engine::ParseInt32(c.text), c.expected) << c.text;

  // "1,000" and "1e3" are valid for ParseFloat but malformed here.
  const char* bad[] = {"4.5", "1,000", "", " ", "-", "+-5", "1e3", "abc", "1 2", "0x1"};
  for (const char* text : bad) EXPECT_THROW(engine::ParseInt32(text), engine::FormatError) << text;

  // The first two are one step outside the range; the third would not fit in 64 bits either.
  const char* big[] = {"2147483648", "-2147483649", "99999999999999999999"};
  for (const char* text : big) EXPECT_THROW(engine::ParseInt32(text), engine::OverflowError) << text;
}

TEST(NumberParse, AbsentTextIsArgumentNull) {
  const char* none = nullptr;
  EXPECT_THROW(engine::ParseFloat(none), engine::ArgumentNullError);
  EXPECT_THROW(engine::ParseDouble(none), engine::ArgumentNullError);
  EXPECT_THROW(engine::ParseInt32(none), engine::ArgumentNullError);
}

TEST(Random, RangeCoversItsHalfOpenInterval) {
  engine::Random random(12345);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    const int v = random.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
    const float f = random.Value01();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
  // The five values are -2 to 2; the upper bound 3 is excluded.
  EXPECT_EQ(seen.size(), 5u);
  // An empty interval returns its bound.
  EXPECT_EQ(random.Range(4, 4), 4);
  // This width is 4294967295, more than an int can hold.
  const int wide = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(Random, SameSeedRepeats) {
  engine::Random a(99);
  engine::Random b(99);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace
