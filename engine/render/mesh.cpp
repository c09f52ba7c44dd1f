/*
 * Serves sub-mesh lookups and refreshes the version and bounds, which go stale when the public
 * vertex data is edited until Changed runs.
 */
#include "engine/render/mesh.h"

#include <algorithm>  // min, max
#include <cmath>      // sqrt

namespace engine {

SubMesh Mesh::GetSubMesh(std::size_t i) const {
  if (submeshes.empty()) return SubMesh{0, static_cast<std::uint32_t>(indices.size())};
  return submeshes[i];
}

void Mesh::Changed() {
  ++version_;
  if (vertices.empty()) {
    boundsMin_ = boundsMax_ = centre_ = glm::vec3(0.0f);
    radius_ = 0.0f;
    return;
  }
  boundsMin_ = boundsMax_ = vertices.front().position;
  for (const auto& v : vertices) {
    boundsMin_ = glm::min(boundsMin_, v.position);
    boundsMax_ = glm::max(boundsMax_, v.position);
  }
  centre_ = (boundsMin_ + boundsMax_) * 0.5f;
  // Half the box's diagonal: a 2 by 2 by 2 box gives about 1.73.
  radius_ = glm::length(boundsMax_ - centre_);
}

}  // namespace engine
