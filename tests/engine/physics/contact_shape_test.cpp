// Contact shapes: overlap of boxes and spheres where world-aligned bounds would say otherwise,
// and the pose between two poses.
#include <string>  // case names

#include <glm/gtc/quaternion.hpp>  // rotations
#include <gtest/gtest.h>           // tests

#include "engine/physics/contact_shape.h"  // under test

namespace {

using engine::ContactShape;
using engine::ShapeKind;

glm::quat Turn(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }

ContactShape Box(glm::vec3 center, glm::vec3 half, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
  ContactShape s;
  s.kind = ShapeKind::Box;
  s.center = center;
  s.half = half;
  s.rotation = rotation;
  return s;
}

ContactShape Box(glm::vec3 center, glm::vec3 half, float yawDegrees) {
  return Box(center, half, Turn(yawDegrees, {0, 1, 0}));
}

ContactShape Ball(glm::vec3 center, float radius) {
  ContactShape s;
  s.kind = ShapeKind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

struct OverlapCase {
  std::string name;
  ContactShape a, b;
  bool overlap;
};

TEST(ContactShape, OverlapTable) {
  const glm::vec3 unit(0.5f);
  const OverlapCase cases[] = {
      {"boxes apart on x", Box({0, 0, 0}, unit), Box({1.01f, 0, 0}, unit), false},
      {"boxes sharing a face", Box({0, 0, 0}, unit), Box({1, 0, 0}, unit), true},
      {"box inside box", Box({0, 0, 0}, unit), Box({0.1f, 0, 0}, glm::vec3(0.1f)), true},
      // The turned box's bounds reach into the first box, its nearest face does not.
      {"turned box off a box corner, bounds overlap", Box({0, 0, 0}, unit), Box({1.1f, 0, 1.1f}, unit, 45.0f), false},
      {"turned box corner into a box face", Box({0, 0, 0}, unit), Box({1.2f, 0, 0}, unit, 45.0f), true},
      // An upward edge along z under a downward edge along x: only the axis across both edges
      // (y) separates them; no face axis of either box does.
      {"crossed edges apart", Box({0, 0, 0}, unit, Turn(45, {0, 0, 1})), Box({0, 1.42f, 0}, unit, Turn(45, {1, 0, 0})),
       false},
      {"crossed edges touching", Box({0, 0, 0}, unit, Turn(45, {0, 0, 1})),
       Box({0, 1.40f, 0}, unit, Turn(45, {1, 0, 0})), true},
      {"ball off a box corner, inside its bounds", Box({0, 0, 0}, unit), Ball({0.8f, 0.8f, 0}, 0.4f), false},
      {"ball touching a box face", Ball({0.9f, 0, 0}, 0.4f), Box({0, 0, 0}, unit), true},
      {"ball against a turned box", Box({0, 0, 0}, unit, 45.0f), Ball({0.9f, 0, 0}, 0.2f), true},
      {"balls touching", Ball({0, 0, 0}, 0.5f), Ball({1, 0, 0}, 0.5f), true},
      {"balls apart", Ball({0, 0, 0}, 0.5f), Ball({0, 1.01f, 0}, 0.5f), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::ShapesOverlap(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(engine::ShapesOverlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
  }
}

TEST(ContactShape, TurnedBoxBoundsCoverItsCorners) {
  const auto bounds = Box({1, 0, 0}, glm::vec3(0.5f), 45.0f).WorldBounds();
  EXPECT_NEAR(bounds.max.x, 1.0f + 0.7071f, 1e-3f);
  EXPECT_NEAR(bounds.min.z, -0.7071f, 1e-3f);
  EXPECT_NEAR(bounds.max.y, 0.5f, 1e-5f);
}

TEST(ContactShape, PoseBetweenTakesTheShorterTurn) {
  ContactShape from = Box({0, 0, 0}, glm::vec3(0.5f), 350.0f);
  ContactShape to = Box({2, 0, 0}, glm::vec3(1.5f), 10.0f);
  to.rotation = -to.rotation;  // the same orientation from the other hemisphere
  const ContactShape mid = engine::ShapeBetween(from, to, 0.5f);
  EXPECT_NEAR(mid.center.x, 1.0f, 1e-5f);
  EXPECT_NEAR(mid.half.x, 1.0f, 1e-5f);
  const glm::vec3 forward = mid.rotation * glm::vec3(0, 0, 1);
  EXPECT_NEAR(forward.z, 1.0f, 1e-4f);  // through 0 degrees, not round through 180
}

}  // namespace
