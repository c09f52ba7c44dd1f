/*
 * Finding joints by name is done once and remembered. Bind stores the joint handles with the mesh,
 * version and root they were found for, and CollectDraws calls it again only when one of these
 * differs. When binding fails, the draw goes out without joint matrices.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <string>     // log text

#include "engine/core/log.h"               // missing joints
#include "engine/render/mesh_renderer.h"  // the shared sub-mesh step

namespace engine {

Node* SkinnedMeshRenderer::SearchRoot() const {
  if (rootBone) return rootBone.Get();
  return GetNode()->Parent() ? GetNode()->Parent() : GetNode();
}

void SkinnedMeshRenderer::Bind() {
  Node* root = SearchRoot();
  // Recorded before the early returns, so a failed search is not repeated and logged every frame.
  boundMesh_ = mesh.get();
  boundVersion_ = mesh ? mesh->Version() : 0;
  boundRoot_ = root;
  joints_.clear();
  bound_ = false;
  if (!mesh || !mesh->IsSkinned() || !root) return;
  for (const std::string& name : mesh->jointNames) {
    // The root itself may be the joint, so it is tested before its descendants.
    Node* joint = root->Name() == name ? root : root->FindDescendant(name);
    if (!joint) {
      Log::Error("render: skinned mesh on \"" + GetNode()->Name() + "\" finds no joint \"" + name + "\"; drawn unskinned");
      joints_.clear();
      return;
    }
    joints_.emplace_back(joint);
  }
  bound_ = true;
}

void SkinnedMeshRenderer::CollectDraws(DrawCollector& out, const glm::mat4& world) {
  if (!mesh || mesh->indices.empty()) return;
  Node* root = SearchRoot();
  if (mesh.get() != boundMesh_ || mesh->Version() != boundVersion_ || root != boundRoot_) Bind();
  const std::vector<glm::mat4>* joints = nullptr;
  if (bound_) {
    matrices_.resize(joints_.size());
    bool alive = true;
    for (std::size_t i = 0; i < joints_.size(); ++i) {
      Node* j = joints_[i].Get();
      if (!j) {
        alive = false;
        break;
      }
      // Applied right to left: the inverse bind first, then the joint's current pose. A missing
      // inverse bind counts as identity.
      matrices_[i] = j->LocalToWorld() * (i < mesh->inverseBind.size() ? mesh->inverseBind[i] : glm::mat4(1.0f));
    }
    // Passed by pointer, so matrices_ must stay unchanged until the collector's build has copied
    // it.
    if (alive) joints = &matrices_;
    else bound_ = false;  // a joint was destroyed: rigid from now on, until the mesh changes
  }
  CollectSubMeshDraws(out, *mesh, materials, world, joints);
}

}  // namespace engine
