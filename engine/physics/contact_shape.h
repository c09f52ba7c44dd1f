// Contact shapes: a trigger collider's volume in world space, and the overlap tests between them.
//
// Does: oriented boxes (centre, rotation, half extents) and spheres (centre, radius); their
// world-aligned bounds; overlap of box-box (separating axes), sphere-box (closest point) and
// sphere-sphere, touching counting as overlap; a pose between two poses of one shape (centre
// and size straight, rotation by the shorter arc) for swept contacts.
// Does not: know nodes or colliders, report depths or contact points, or resolve anything.
#pragma once

#include <glm/glm.hpp>             // vectors
#include <glm/gtc/quaternion.hpp>  // rotations

namespace engine {

enum class ShapeKind { Box, Sphere };

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  bool Overlaps(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
  Bounds Union(const Bounds& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
};

struct ContactShape {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 center{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // boxes only
  glm::vec3 half{0.5f};                          // boxes: half extents along their own axes
  float radius = 0.5f;                           // spheres

  Bounds WorldBounds() const;
  // The largest distance the shape can move and still cover the path it leaves behind: the
  // smallest half extent of a box, the radius of a sphere.
  float InnerRadius() const;
};

bool ShapesOverlap(const ContactShape& a, const ContactShape& b);

// The shape at fraction t (0..1) of the way from `from` to `to` (same kind).
ContactShape ShapeBetween(const ContactShape& from, const ContactShape& to, float t);

}  // namespace engine
