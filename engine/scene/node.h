// Node: a named scene node with a transform, a shown flag, a tag, children and behaviours.
//
// Does: parent/child links (re-parenting keeps the world pose unless asked not to); local and
// world position, rotation (quaternion), Euler angles in degrees and scale; right/up/forward
// axes; local-to-world points; shown flag with the shown-in-hierarchy rule; tags; finding
// children by path and behaviours on the node or below it (depth-first, own first).
// World pose is cached: the matrix, its inverse, the rotation, its inverse and the scale are
// worked out on first read and kept until the node's local pose or parent changes, which marks
// the node and every node below it for recomputing (the marking stops at nodes already
// marked). Every write goes through the setters here, so the cache cannot go stale; a clean
// node always has clean ancestors. A node that did not move costs a drawing walk no arithmetic;
// one that moved is worked out once, however often it is read.
// A rotation written as Euler angles is kept as the angles (and, written in world space, the
// parent's inverse world rotation at that moment) and turned into the local rotation on its
// first read, or earlier by Scene::ApplyPendingRotations: a node spun every frame pays for the
// sines and cosines once per read, not per write, and none while nothing reads it. The result
// is bit for bit the one converting at once gives.
// Does not: own itself — a Scene holds the roots and a node holds its children; it does not
// draw, collide or update; nodes are destroyed through Scene::Destroy only.
//
// Axes: x right, y up, z forward. Euler angles (degrees) apply z, then x, then y: a rotation
// of (x, y, z) is yaw(y) * pitch(x) * roll(z).
#pragma once

#include <memory>   // children and behaviours live in shared_ptr
#include <string>   // names, tags
#include <vector>   // children, behaviours

#include <glm/glm.hpp>                  // vectors and matrices
#include <glm/gtc/quaternion.hpp>       // rotations

#include "engine/core/object.h"  // Object base, Ref handles

namespace engine {

class Behaviour;
class Scene;

// The node's Euler convention (degrees, yaw(y) * pitch(x) * roll(z)) as free functions, for
// code that converts once (tweens) instead of through a node. RotationToEuler answers 0..360.
glm::quat EulerToRotation(const glm::vec3& degrees);
glm::vec3 RotationToEuler(const glm::quat& rotation);

class Node : public Object {
public:
  // Use Scene::CreateNode; a node is always made inside a scene.
  Node(Scene& scene, std::string name);
  ~Node() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  Scene& GetScene() const { return *scene_; }

  // Shown flag of this node, and whether it and every ancestor are shown.
  bool ShownSelf() const { return shown_; }
  bool ShownInHierarchy() const;
  void SetShown(bool active);

  // Hierarchy. SetParent(nullptr) makes the node a scene root.
  Node* Parent() const { return parent_; }
  void SetParent(Node* parent, bool keepWorldPose = true);
  std::size_t ChildCount() const { return children_.size(); }
  Node* Child(std::size_t i) const { return children_[i].get(); }
  const std::vector<std::shared_ptr<Node>>& Children() const { return children_; }
  // A descendant by "a/b/c" path of names; null when none.
  Node* FindChild(const std::string& path) const;
  // The first node with that name here or below, depth-first (shown or not); null when none.
  Node* FindDescendant(const std::string& name);
  bool IsChildOf(const Node& ancestor) const;

  // Local pose.
  const glm::vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    WorldChanged();
  }
  const glm::quat& LocalRotation() const {
    if (pendingRotation_ != PendingRotation::None) ApplyPendingRotation();
    return localRotation_;
  }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    DropPendingRotation();
    WorldChanged();
  }
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    WorldChanged();
  }

  // World pose.
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LossyScale() const;  // world scale, ignoring shear
  glm::vec3 Right() const;
  glm::vec3 Up() const;
  glm::vec3 Forward() const;
  glm::mat4 LocalToWorld() const;
  glm::mat4 LocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

  // Behaviours. AddBehaviour attaches a new T and runs its creation callbacks when the node
  // is shown in the hierarchy (else on first showing).
  template <class T, class... Args>
  T* AddBehaviour(Args&&... args) {
    auto b = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = b.get();
    Attach(std::move(b));
    return raw;
  }
  void Attach(std::shared_ptr<Behaviour> behaviour);
  const std::vector<std::shared_ptr<Behaviour>>& Behaviours() const { return behaviours_; }

  template <class T>
  T* GetBehaviour() const {
    for (auto& b : behaviours_)
      if (auto* t = LiveAs<T>(b)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> out;
    for (auto& b : behaviours_)
      if (auto* t = LiveAs<T>(b)) out.push_back(t);
    return out;
  }
  // On this node and its descendants, depth-first, own first; hidden subtrees are skipped
  // unless includeHidden (this node itself is always searched).
  template <class T>
  std::vector<T*> GetBehavioursInChildren(bool includeHidden = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeHidden, true);
    return out;
  }
  template <class T>
  T* GetBehaviourInChildren(bool includeHidden = false) const {
    auto all = GetBehavioursInChildren<T>(includeHidden);
    return all.empty() ? nullptr : all.front();
  }
  template <class T>
  T* GetBehaviourInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->GetBehaviour<T>()) return t;
    return nullptr;
  }

private:
  friend class Scene;
  // Euler angles written and not yet turned into the local rotation: local ones, world ones of
  // a root, world ones under a parent.
  enum class PendingRotation : unsigned char { None, Local, WorldAtRoot, WorldUnderParent };
  template <class T>
  static T* LiveAs(const std::shared_ptr<Behaviour>& b);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeHidden, bool self) const {
    if (!self && !includeHidden && !shown_) return;
    for (auto* t : GetBehaviours<T>()) out.push_back(t);
    for (auto& c : children_)
      if (!c->IsDestroyed()) c->CollectInChildren<T>(out, includeHidden, false);
  }
  void DetachFromParent();
  // The local pose or the parent changed: this node's and its subtree's cached world pose is
  // out of date. A node already marked has its whole subtree marked, so the walk stops there.
  void WorldChanged() {
    if (!worldDirty_) MarkSubtreeDirty();
  }
  void MarkSubtreeDirty();
  // Recomputes the cached world pose (the parent's first) when it is marked out of date.
  void RefreshWorld() const {
    if (worldDirty_) RecomputeWorld();
  }
  void RecomputeWorld() const;
  // The inverse of the world rotation, cached with the world pose (a world rotation written on
  // a child is turned into its local one by it).
  const glm::quat& InverseRotation() const {
    RefreshWorld();
    if (rotationInverseDirty_) InvertRotation();
    return worldRotationInverse_;
  }
  void InvertRotation() const;
  // Euler angles written (kind: not None) wait to be turned into the local rotation; listed in
  // the scene's pending rotations while they wait.
  void SetPendingRotation(const glm::vec3& degrees, PendingRotation kind);
  // The local rotation is written outright: Euler angles waiting are dropped.
  void DropPendingRotation() {
    if (pendingRotation_ != PendingRotation::None) UnlistPendingRotation();
  }
  void UnlistPendingRotation() const;
  // Turns the Euler angles waiting into the local rotation, taking the node off the list.
  void ApplyPendingRotation() const;
  // The same without the list (the scene turns its whole list at once).
  void TurnPendingRotation() const;
  // Runs enable/disable and first-creation callbacks after the shown-in-hierarchy state changed.
  void PropagateShown(bool nowShown);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool shown_ = true;
  std::vector<std::shared_ptr<Node>> children_;
  std::vector<std::shared_ptr<Behaviour>> behaviours_;
  // What a pose write and a cached read touch, kept together (two cache lines or so): a scene
  // that spins thousands of nodes a frame waits on memory otherwise.
  Node* parent_ = nullptr;
  glm::vec3 localPosition_{0.0f};
  mutable glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};  // see pendingRotation_
  glm::vec3 localScale_{1.0f};
  // The cached world pose is valid while worldDirty_ is false (its inverses while their flags
  // are false too).
  mutable bool worldDirty_ = true;
  mutable bool inverseDirty_ = true;
  mutable bool rotationInverseDirty_ = true;
  // Euler angles waiting (localRotation_ is out of date while this is not None), and for one
  // written under a parent the parent's inverse world rotation at the time of the write.
  mutable PendingRotation pendingRotation_ = PendingRotation::None;
  glm::vec3 pendingEuler_{0.0f};
  glm::quat pendingParentInverse_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::quat worldRotationInverse_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable std::size_t pendingSlot_ = 0;  // index in the scene's pending rotations
  mutable glm::mat4 world_{1.0f};
  mutable glm::mat4 worldInverse_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldScale_{1.0f};
};

}  // namespace engine

#include "engine/scene/behaviour.h"  // LiveAs needs the complete Behaviour

template <class T>
T* engine::Node::LiveAs(const std::shared_ptr<Behaviour>& b) {
  if (!b || b->IsDestroyed()) return nullptr;
  return dynamic_cast<T*>(b.get());
}
