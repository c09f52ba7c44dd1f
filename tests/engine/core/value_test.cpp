// Boxed values: equality by kind and value, hashing consistent with it.
#include <gtest/gtest.h>  // tests

#include "engine/core/errors.h"  // wrong-kind failures
#include "engine/core/value.h"   // under test

namespace {
enum class Mode { Start = 0, Stop = 1 };
// Shares both the number 0 and the name "Start" with Mode, so only the enumeration's type can tell
// the two values apart.
enum class Other { Start = 0 };
}  // namespace

// Stands between the two unnamed namespaces because a specialization must be declared in a
// namespace that encloses engine's template, and before the first use that needs it.
template <>
struct engine::EnumInfo<Mode> {
  static constexpr std::string_view name = "Mode";
  static constexpr engine::EnumMember<Mode> members[] = {{Mode::Start, "Start"}, {Mode::Stop, "Stop"}};
};
template <>
struct engine::EnumInfo<Other> {
  static constexpr std::string_view name = "Other";
  static constexpr engine::EnumMember<Other> members[] = {{Other::Start, "Start"}};
};

namespace {
using engine::Value;

TEST(Value, EqualOnlyForTheSameKindAndValue) {
  auto obj = std::make_shared<engine::Object>();
  struct Case {
    Value a, b;
    bool equal;
  } cases[] = {
      {Value("Start"), Value(std::string("Start")), true},
      {Value("Start"), Value(Mode::Start), false},  // a text is not an enumeration member
      {Value(Mode::Start), Value(Other::Start), false},  // same number, other enumeration
      {Value(Mode::Start), Value(Mode::Start), true},
      {Value(Mode::Start), Value(0), false},
      {Value(1), Value(1.0), false},
      {Value(true), Value(1), false},
      {Value(), Value(), true},
      {Value(obj), Value(obj), true},
      {Value(obj), Value(std::make_shared<engine::Object>()), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.ToString() << " vs " << c.b.ToString();
    // Hashes are compared for equal pairs only: unequal values may share a hash, equal ones must
    // not differ.
    if (c.equal) {
      EXPECT_EQ(c.a.Hash(), c.b.Hash());
    }
  }
}

TEST(Value, ReadingTheWrongKindFails) {
  EXPECT_EQ(Value(Mode::Stop).ToString(), "Stop");
  EXPECT_EQ(Value(Mode::Stop).AsEnumOf<Mode>(), Mode::Stop);
  EXPECT_EQ(Value(3).AsFloat(), 3.0);  // an integer reads as a float
  EXPECT_THROW(Value("3").AsInt(), engine::ArgumentError);
  // The reading works one way: 3 reads as 3.0 above, but 3.5 throws instead of being cut to 3.
  EXPECT_THROW(Value(3.5).AsInt(), engine::ArgumentError);
  // An empty value reads as a null object and does not throw.
  EXPECT_EQ(Value().AsObject(), nullptr);
}

}  // namespace
