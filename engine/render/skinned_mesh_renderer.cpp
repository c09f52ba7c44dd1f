#include "engine/render/skinned_mesh_renderer.h"

#include <algorithm>  // min
#include <string>     // log text

#include "engine/core/log.h"  // missing joints

namespace engine {

void SkinnedMeshRenderer::Bind() {
  Node* root = rootBone ? rootBone.Get() : GetNode();
  boundMesh_ = mesh.get();
  boundVersion_ = mesh ? mesh->Version() : 0;
  boundRoot_ = root;
  joints_.clear();
  bound_ = false;
  if (!mesh || !mesh->IsSkinned() || !root) return;
  for (const std::string& name : mesh->jointNames) {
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
  Node* root = rootBone ? rootBone.Get() : GetNode();
  if (mesh.get() != boundMesh_ || mesh->Version() != boundVersion_ || root != boundRoot_) Bind();
  const std::vector<glm::mat4>* joints = nullptr;
  if (bound_) {
    matrices_.resize(joints_.size());
    bool alive = true;
    for (std::size_t i = 0; i < joints_.size() && alive; ++i) {
      Node* j = joints_[i].Get();
      if (!j) {
        alive = false;
        break;
      }
      matrices_[i] = j->LocalToWorld() * (i < mesh->inverseBind.size() ? mesh->inverseBind[i] : glm::mat4(1.0f));
    }
    if (alive) joints = &matrices_;
    else bound_ = false;  // a joint was destroyed: rigid from now on, until the mesh changes
  }
  const std::size_t n = std::min(mesh->SubMeshCount(), materials.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!materials[i]) continue;
    DrawItem item;
    item.mesh = mesh.get();
    item.material = materials[i].get();
    item.subMesh = static_cast<std::uint32_t>(i);
    item.world = world;
    item.joints = joints;
    // Joints move the vertices away from the bind pose: the bounds at this node do not hold.
    item.cullable = joints == nullptr;
    out.Add(item);
  }
}

}  // namespace engine
