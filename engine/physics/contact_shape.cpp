/*
 * Decides whether two world-space volumes overlap, and builds the volumes a sweep samples between
 * two poses. ShapesOverlap picks a test by the two kinds, swapping the arguments of a mixed pair
 * so that the sphere comes first. The functions keep no state and work only on the shapes passed
 * in; the box code takes rotations to be unit quaternions and half extents to be non-negative. A
 * sweep feeds the results of ShapeBetween back into ShapesOverlap.
 */
#include "engine/physics/contact_shape.h"

#include <algorithm>  // min, clamp
#include <cmath>      // fabs

namespace engine {
namespace {
// Added to the cross-product terms of the box test so that nearly parallel edges, whose
// cross products are close to zero, cannot report a separation that rounding invented.
constexpr float kParallelSlack = 1e-6f;

glm::mat3 Axes(const ContactShape& s) { return glm::mat3_cast(s.rotation); }

bool BoxBox(const ContactShape& a, const ContactShape& b) {
  const glm::mat3 A = Axes(a);
  const glm::mat3 B = Axes(b);
  // R[i][j]: axis i of a against axis j of b; t: centre offset in a's frame.
  float R[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = glm::dot(A[i], B[j]);
      absR[i][j] = std::fabs(R[i][j]) + kParallelSlack;
    }
  const glm::vec3 d = b.center - a.center;
  const float t[3] = {glm::dot(d, A[0]), glm::dot(d, A[1]), glm::dot(d, A[2])};
  const glm::vec3& ea = a.half;
  const glm::vec3& eb = b.half;

  // Boxes are apart if, along some axis, the centre offset exceeds the sum of both half extents
  // projected on it. Two aligned boxes of half extent 1 with centres 2.5 apart in x leave here,
  // since 2.5 > 1 + 1.
  for (int i = 0; i < 3; ++i) {  // a's axes
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {  // b's axes
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    if (std::fabs(tj) > ra + eb[j]) return false;
  }
  // These axes are not normalised: offset and radii both scale with the length of the cross
  // product, so the comparison still holds.
  for (int i = 0; i < 3; ++i) {  // the nine edge-edge axes a_i x b_j
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float tl = t[i2] * R[i1][j] - t[i1] * R[i2][j];
      if (std::fabs(tl) > ra + rb) return false;
    }
  }
  return true;
}

bool SphereBox(const ContactShape& s, const ContactShape& box) {
  const glm::mat3 axes = Axes(box);
  const glm::vec3 d = s.center - box.center;
  glm::vec3 closest = box.center;
  // A sphere centre inside the box is not clamped, so the gap is about zero and the pair overlaps.
  // std::clamp needs -half <= half, hence the non-negative extents.
  for (int i = 0; i < 3; ++i) closest += std::clamp(glm::dot(d, axes[i]), -box.half[i], box.half[i]) * axes[i];
  const glm::vec3 gap = s.center - closest;
  return glm::dot(gap, gap) <= s.radius * s.radius;
}

bool SphereSphere(const ContactShape& a, const ContactShape& b) {
  const glm::vec3 d = a.center - b.center;
  const float r = a.radius + b.radius;
  return glm::dot(d, d) <= r * r;
}
}  // namespace

Bounds ContactShape::WorldBounds() const {
  if (kind == ShapeKind::Sphere) return {center - glm::vec3(radius), center + glm::vec3(radius)};
  const glm::mat3 axes = Axes(*this);
  glm::vec3 extent{0.0f};
  // Each turned axis adds its absolute share to the world extents: half extents of 1 turned 45
  // degrees about z reach 0.707 + 0.707 = 1.414 in x.
  for (int i = 0; i < 3; ++i) extent += glm::abs(axes[i]) * half[i];
  return {center - extent, center + extent};
}

float ContactShape::InnerRadius() const {
  if (kind == ShapeKind::Sphere) return radius;
  return std::min(half.x, std::min(half.y, half.z));
}

bool ShapesOverlap(const ContactShape& a, const ContactShape& b) {
  if (a.kind == ShapeKind::Sphere && b.kind == ShapeKind::Sphere) return SphereSphere(a, b);
  if (a.kind == ShapeKind::Sphere) return SphereBox(a, b);
  if (b.kind == ShapeKind::Sphere) return SphereBox(b, a);
  return BoxBox(a, b);
}

ContactShape ShapeBetween(const ContactShape& from, const ContactShape& to, float t) {
  ContactShape s = to;
  s.center = glm::mix(from.center, to.center, t);
  s.half = glm::mix(from.half, to.half, t);
  s.radius = from.radius + (to.radius - from.radius) * t;
  glm::quat q = to.rotation;
  if (glm::dot(from.rotation, q) < 0.0f) q = -q;  // the shorter arc
  s.rotation = glm::normalize(glm::slerp(from.rotation, q, t));
  return s;
}

}  // namespace engine
