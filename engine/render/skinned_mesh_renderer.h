// Skinned mesh renderer: draws a skinned mesh whose joints are scene nodes, so animating those
// nodes bends the mesh (the vertex stage blends up to four joint matrices per vertex).
//
// Does: find each of the mesh's joint names among the descendants of `rootBone` (when unset:
// of the node's parent, else of the node itself) — again whenever the mesh or the root changes; hand the backend one matrix per
// joint each frame (the joint's world pose times its inverse bind matrix). A mesh without skin
// data, or with a joint name that no node carries, is drawn rigidly at this node (the missing
// name is logged once). The mesh and materials are shared as with MeshRenderer. Does not:
// animate the joints.
#pragma once

#include <cstdint>  // mesh versions
#include <memory>   // shared mesh and materials
#include <vector>   // joints, materials

#include "engine/core/object.h"      // joint handles
#include "engine/render/drawable.h"  // what the scene renderer asks for
#include "engine/render/material.h"  // shared materials
#include "engine/render/mesh.h"      // the shared skinned mesh
#include "engine/scene/behaviour.h"  // renderers live on nodes
#include "engine/scene/node.h"       // joints

namespace engine {

class SkinnedMeshRenderer : public Behaviour, public Drawable {
public:
  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;
  Ref<Node> rootBone;

  // True when every joint was found and the draw is skinned.
  bool JointsBound() const { return bound_; }

  void CollectDraws(DrawCollector& out, const glm::mat4& world) override;

private:
  // Where the joints are looked for: rootBone, else the parent (the skeleton usually stands
  // beside the skinned node), else this node.
  Node* SearchRoot() const;
  void Bind();

  std::vector<Ref<Node>> joints_;
  std::vector<glm::mat4> matrices_;
  const Mesh* boundMesh_ = nullptr;
  std::uint64_t boundVersion_ = 0;
  const Node* boundRoot_ = nullptr;
  bool bound_ = false;
};

}  // namespace engine
