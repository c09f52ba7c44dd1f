// Mesh renderer: draws a shared mesh with shared materials at its node.
//
// Does: hold the mesh and one material per sub-mesh (extra materials are ignored, a sub-mesh
// without one is not drawn); the same Mesh and Material objects may be held by any number of
// renderers, so changing a shared material changes all of them in the next frame. Does not:
// copy materials — a renderer that needs its own colour gets its own Material.
#pragma once

#include <memory>  // shared mesh and materials
#include <vector>  // materials by sub-mesh

#include "engine/render/drawable.h"   // what the scene renderer asks for
#include "engine/render/material.h"   // shared materials
#include "engine/render/mesh.h"       // shared mesh
#include "engine/scene/behaviour.h"   // renderers live on nodes

namespace engine {

// Adds one item per sub-mesh that has a material (the mesh renderers' shared step). `joints`
// null: a rigid draw, culled by the mesh's bounds. `backdrop`: see MeshRenderer.
void CollectSubMeshDraws(DrawCollector& out, const Mesh& mesh, const std::vector<std::shared_ptr<Material>>& materials,
                         const glm::mat4& world, const std::vector<glm::mat4>* joints = nullptr,
                         bool backdrop = false);

class MeshRenderer : public Behaviour, public Drawable {
public:
  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;
  // Lies behind the rest of the scene (the ground under the track): its opaque draws come after
  // the others', so the fragments they hide are not shaded. Only the order changes.
  bool backdrop = false;

  // The first material, or none.
  std::shared_ptr<Material> SharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
  void SetSharedMaterial(std::shared_ptr<Material> material) { materials = {std::move(material)}; }

  void CollectDraws(DrawCollector& out, const glm::mat4& world) override;
};

}  // namespace engine
