// Fog: how much survives at a distance, and where the fog hides everything (used for culling).
#include <cmath>   // isinf
#include <limits>  // infinity

#include <gtest/gtest.h>  // tests

#include "engine/render/render_settings.h"  // under test

namespace {
TEST(Fog, VisibilityAndOpaqueDistanceByMode) {
  struct Case {
    engine::FogMode mode;
    float start, end, density, distance, visibility;
  };
  const Case cases[] = {
      {engine::FogMode::Linear, 20, 100, 0, 10, 1.0f},
      {engine::FogMode::Linear, 20, 100, 0, 60, 0.5f},
      {engine::FogMode::Linear, 20, 100, 0, 150, 0.0f},
      {engine::FogMode::Exponential, 0, 0, 0.02f, 50, std::exp(-1.0f)},
      {engine::FogMode::ExponentialSquared, 0, 0, 0.02f, 50, std::exp(-1.0f)},
  };
  for (const Case& c : cases) {
    engine::FogSettings fog;
    fog.enabled = true;
    fog.mode = c.mode;
    fog.start = c.start;
    fog.end = c.end;
    fog.density = c.density;
    EXPECT_NEAR(fog.Visibility(c.distance), c.visibility, 1e-4f) << static_cast<int>(c.mode) << " at " << c.distance;
    // At the opaque distance less than one 256th of the surface is left.
    EXPECT_LE(fog.Visibility(fog.OpaqueDistance() + 0.01f), 1.0f / 256.0f + 1e-6f);
    EXPECT_GT(fog.Visibility(fog.OpaqueDistance() * 0.9f), 0.0f);
  }
}

TEST(Fog, OffOrDegenerateSettings) {
  engine::FogSettings fog;
  EXPECT_TRUE(std::isinf(fog.OpaqueDistance()));
  EXPECT_FLOAT_EQ(fog.Visibility(1e6f), 1.0f);
  fog.enabled = true;
  fog.mode = engine::FogMode::Exponential;
  fog.density = 0.0f;
  EXPECT_TRUE(std::isinf(fog.OpaqueDistance()));
  fog.mode = engine::FogMode::Linear;
  fog.start = fog.end = 30.0f;  // a wall at 30
  EXPECT_FLOAT_EQ(fog.OpaqueDistance(), 30.0f);
  EXPECT_FLOAT_EQ(fog.Visibility(29.0f), 1.0f);
  EXPECT_FLOAT_EQ(fog.Visibility(31.0f), 0.0f);
}
}  // namespace
