#include "engine/render/mesh_renderer.h"

#include <algorithm>  // min

namespace engine {

void MeshRenderer::CollectDraws(DrawCollector& out, const glm::mat4& world) {
  if (!mesh || mesh->indices.empty()) return;
  const std::size_t n = std::min(mesh->SubMeshCount(), materials.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!materials[i]) continue;
    DrawItem item;
    item.mesh = mesh.get();
    item.material = materials[i].get();
    item.subMesh = static_cast<std::uint32_t>(i);
    item.world = world;
    out.Add(item);
  }
}

}  // namespace engine
