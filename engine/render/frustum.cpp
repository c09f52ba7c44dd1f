/*
 * Reads six planes straight from the matrix rows and culls spheres against them.
 */
#include "engine/render/frustum.h"

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
  // Rows of the matrix (glm is column-major: m[col][row]).
  auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // From -w <= x <= w: r3 + r0 >= 0 bounds the left, r3 - r0 the right.
  planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (auto& p : planes_) {
    const float len = glm::length(glm::vec3(p));
    // Scaling w too makes plane values true distances.
    if (len > 0) p /= len;
  }
}

bool Frustum::MayContain(const glm::vec3& c, float radius) const {
  for (const auto& p : planes_)
    if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
  return true;
}

}  // namespace engine
