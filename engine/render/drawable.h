// Drawable: what a scene-side render component (mesh renderer, trail, particle burst) offers
// the scene renderer — the draws of its node for this frame.
//
// Does: let the scene renderer walk the shown nodes once, with each node's world matrix, and
// ask each enabled drawable behaviour for its draw items. Does not: cull or batch; the scene
// renderer does that with the item's bounds.
#pragma once

#include <cstdint>  // sub-mesh indices
#include <vector>   // items, joints

#include <glm/glm.hpp>  // world matrices

namespace engine {

class Material;
class Mesh;

struct DrawItem {
  const Mesh* mesh = nullptr;          // kept alive by the drawable for the frame
  const Material* material = nullptr;
  std::uint32_t subMesh = 0;
  glm::mat4 world{1.0f};
  // Skinned only: one matrix per joint (joint world pose times inverse bind); null otherwise.
  const std::vector<glm::mat4>* joints = nullptr;
  bool cullable = true;  // false for geometry already in world space with loose bounds
  bool backdrop = false;  // behind the rest of the scene (the ground): drawn after the other opaque draws
};

class DrawCollector {
public:
  virtual ~DrawCollector() = default;
  virtual void Add(const DrawItem& item) = 0;
  // Where the camera stood when the last frame was drawn, for geometry turned to face it
  // (trails, particles); the origin before the first frame.
  virtual glm::vec3 EyePosition() const = 0;
};

class Drawable {
public:
  virtual ~Drawable() = default;
  // Adds this frame's items; `world` is the node's local-to-world matrix.
  virtual void CollectDraws(DrawCollector& out, const glm::mat4& world) = 0;
};

}  // namespace engine
