#include "engine/render/mesh_renderer.h"

#include <algorithm>  // min

namespace engine {

void CollectSubMeshDraws(DrawCollector& out, const Mesh& mesh, const std::vector<std::shared_ptr<Material>>& materials,
                         const glm::mat4& world, const std::vector<glm::mat4>* joints, bool backdrop) {
  if (mesh.indices.empty()) return;
  const std::size_t n = std::min(mesh.SubMeshCount(), materials.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!materials[i]) continue;
    DrawItem item;
    item.mesh = &mesh;
    item.material = materials[i].get();
    item.subMesh = static_cast<std::uint32_t>(i);
    item.world = world;
    item.joints = joints;
    // Joints move the vertices away from the bind pose: the bounds at the node do not hold.
    item.cullable = joints == nullptr;
    item.backdrop = backdrop;
    out.Add(item);
  }
}

void MeshRenderer::CollectDraws(DrawCollector& out, const glm::mat4& world) {
  if (mesh) CollectSubMeshDraws(out, *mesh, materials, world, nullptr, backdrop);
}

}  // namespace engine
