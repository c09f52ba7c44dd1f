#include "engine/physics/collider.h"

#include <algorithm>  // max of scale axes
#include <cmath>      // fabs

#include "engine/physics/contact_world.h"  // joining and leaving
#include "engine/scene/scene.h"            // the scene's contact world

namespace engine {
namespace {
// Lengths of the three axes of a node's world matrix: its world scale along its own axes.
glm::vec3 AxisLengths(const glm::mat4& m) {
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}
}  // namespace

ContactWorld& Collider::World() const { return GetScene().System<ContactWorld>(); }

void Collider::OnEnable() { World().Join(*this); }

void Collider::OnDisable() {
  if (IsInWorld()) World().Leave(*this);
}

void Collider::SetMoving(bool value) {
  if (moving == value) return;
  moving = value;
  if (!IsInWorld()) return;
  ContactWorld& world = World();
  world.Leave(*this);
  world.Join(*this);
}

void Collider::PoseChanged() {
  if (IsInWorld()) World().Refresh(*this);
}

void Collider::ResetSweep() {
  if (IsInWorld()) World().ResetSweep(*this);
}

ContactShape BoxCollider::WorldShape() const {
  const Node& node = *GetNode();
  const glm::mat4 m = node.LocalToWorld();
  ContactShape s;
  s.kind = ShapeKind::Box;
  s.center = glm::vec3(m * glm::vec4(center, 1.0f));
  s.rotation = node.Rotation();
  s.half = 0.5f * glm::abs(size) * AxisLengths(m);
  return s;
}

ContactShape SphereCollider::WorldShape() const {
  const Node& node = *GetNode();
  const glm::mat4 m = node.LocalToWorld();
  const glm::vec3 axes = AxisLengths(m);
  ContactShape s;
  s.kind = ShapeKind::Sphere;
  s.center = glm::vec3(m * glm::vec4(center, 1.0f));
  s.radius = std::fabs(radius) * std::max(axes.x, std::max(axes.y, axes.z));
  return s;
}

}  // namespace engine
