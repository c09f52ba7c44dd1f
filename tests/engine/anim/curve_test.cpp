// Curves: Hermite segments between keys, flat outside the keys, an asset clamped to 0..1, and
// slopes a file leaves out following the straight line to the neighbouring key.
#include <vector>  // keys

#include <gtest/gtest.h>  // tests

#include "engine/anim/anim_files.h"  // curves from text
#include "engine/anim/curve.h"       // under test

namespace {

using engine::CurveKey;

TEST(Curve, EvaluatesKeysWithTheirSlopes) {
  // Flat keys make a smoothstep; a slope of 2 arriving at 1 bends the end of the segment.
  const std::vector<CurveKey> flat{{0, 0, 0, 0}, {1, 1, 0, 0}};
  const std::vector<CurveKey> steep{{0, 0, 0, 1}, {1, 1, 1, 1}, {2, 3, 2, 0}};
  struct Case {
    const std::vector<CurveKey>* keys;
    float t, want;
  } cases[] = {
      {&flat, -1.0f, 0.0f},   {&flat, 0.0f, 0.0f},   {&flat, 0.5f, 0.5f},  {&flat, 0.25f, 0.15625f},
      {&flat, 1.0f, 1.0f},    {&flat, 7.0f, 1.0f},   {&steep, 0.5f, 0.5f}, {&steep, 1.0f, 1.0f},
      {&steep, 1.5f, 1.875f}, {&steep, 2.0f, 3.0f},  {&steep, 9.0f, 3.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(engine::EvaluateKeys(*c.keys, c.t), c.want, 1e-5f) << "t=" << c.t;
  EXPECT_EQ(engine::EvaluateKeys({}, 0.5f), 0.0f);
  const std::vector<CurveKey> one{{0.3f, 4.0f, 0, 0}};
  EXPECT_EQ(engine::EvaluateKeys(one, 0.0f), 4.0f);
  EXPECT_EQ(engine::EvaluateKeys(one, 1.0f), 4.0f);
}

TEST(Curve, PreparedCubicsAgreeWithTheKeys) {
  // Clips evaluate through CubicCurve; it must give what the Hermite keys give, equal-time
  // keys (a jump) and the ends included.
  const std::vector<CurveKey> keys{{0, 0, 0, 3}, {0.25f, 1, -2, 1}, {0.25f, 4, 0, 0}, {1, -1, 5, 0}, {3, 2, 0, 0}};
  const engine::CubicCurve cubic(keys);
  for (float t = -0.5f; t <= 3.5f; t += 0.03125f)
    EXPECT_NEAR(cubic.Evaluate(t), engine::EvaluateKeys(keys, t), 1e-4f) << "t=" << t;
  EXPECT_TRUE(engine::CubicCurve().Empty());
  EXPECT_EQ(engine::CubicCurve().Evaluate(1.0f), 0.0f);
}

TEST(Curve, AssetClampsTimeToZeroOne) {
  // Keys beyond 1 are never reached: the asset reads its time in 0..1 only.
  const engine::AnimCurve curve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}, {2, 5, 0, 0}});
  EXPECT_NEAR(curve.Evaluate(0.5f), 1.0f, 1e-6f);  // a flight's peak
  EXPECT_EQ(curve.Evaluate(1.7f), curve.Evaluate(1.0f));
  EXPECT_EQ(curve.Evaluate(-3.0f), curve.Evaluate(0.0f));
}

TEST(Curve, OmittedSlopesFollowTheLineToTheNeighbour) {
  auto curve = engine::ReadCurveFile(R"({"keys": [[0, 0], [1, 2], {"time": 2, "value": 2, "inSlope": 0}]})");
  ASSERT_EQ(curve->Keys().size(), 3u);
  const auto& k = curve->Keys();
  EXPECT_FLOAT_EQ(k[0].inSlope, 2.0f);   // the first key's only neighbour
  EXPECT_FLOAT_EQ(k[0].outSlope, 2.0f);
  EXPECT_FLOAT_EQ(k[1].inSlope, 2.0f);
  EXPECT_FLOAT_EQ(k[1].outSlope, 0.0f);  // flat line to the next key
  EXPECT_FLOAT_EQ(k[2].inSlope, 0.0f);   // given
  EXPECT_FLOAT_EQ(k[2].outSlope, 0.0f);
  // Two keys without slopes are a straight line.
  auto line = engine::ReadCurveFile(R"({"keys": [[0, 0], [1, 1]]})");
  EXPECT_NEAR(line->Evaluate(0.25f), 0.25f, 1e-6f);
}

}  // namespace
