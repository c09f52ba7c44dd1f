// Frustum: the six planes of a view-projection matrix, for culling bounding spheres.
//
// Does: extract normalised planes (GL clip space, -w..w on every axis) and test spheres.
// Does not: test boxes; spheres are enough for the shapes a runner shows.
#pragma once

#include <array>  // the planes

#include <glm/glm.hpp>  // planes as vec4

namespace engine {

class Frustum {
public:
  explicit Frustum(const glm::mat4& viewProjection);
  // True when some part of the sphere may be inside.
  bool MayContain(const glm::vec3& centre, float radius) const;

private:
  std::array<glm::vec4, 6> planes_{};
};

}  // namespace engine
