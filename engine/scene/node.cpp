/*
 * Keeps a node's local pose, hierarchy links and shown state, and derives the world pose from them
 * on demand. Pose writers store local values and call WorldChanged, which marks the subtree;
 * readers of the world pose go through RefreshWorld, which works out the parent first and then
 * this node. Euler writes wait in a list owned by the scene until a read or the scene converts
 * them. SetShown and SetParent compare the shown-in-hierarchy state before and after, and tell the
 * scene which behaviours went live or idle.
 */
#include "engine/scene/node.h"

#include <algorithm>  // std::find_if over children
#include <cmath>      // asin, atan2 for Euler angles

#include <glm/gtc/matrix_transform.hpp>  // translate, scale
#include <glm/gtx/quaternion.hpp>        // mat3_cast helpers

#include "engine/scene/scene.h"  // activation callbacks, roots

namespace engine {
namespace {
constexpr float kDeg = 57.29577951308232f;

// fmod keeps the sign, so a negative remainder gets one full turn: -90 gives 270 and 725 gives 5.
// Values within rounding of 360 answer 0, so an angle of zero does not read back as 359.99997.
float Wrap360(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 359.9999f) d = 0.0f;
  return d;
}

glm::quat FromEuler(const glm::vec3& degrees) {
  // A zero angle's factor is exactly the identity, so it is left out: most nodes turn about
  // one axis (a spin about the vertical), and the sines and cosines are most of the cost.
  const glm::vec3 r = glm::radians(degrees);
  glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
  if (r.y != 0.0f) q = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  if (r.x != 0.0f) q = q * glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  if (r.z != 0.0f) q = q * glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return q;
}

// Inverse of FromEuler: R = Ry * Rx * Rz; m[col][row].
glm::vec3 ToEuler(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float r12 = m[2][1];
  // This entry is -sin(x). Rounding can push it just past 1 in size, where asin would give NaN,
  // hence the clamp.
  const float sx = std::clamp(-r12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near a pitch of 90 or -90 degrees yaw and roll turn about the same axis, and cos(x), the
    // common factor of the entries read above, is nearly zero. The whole turn is given to y and z
    // is set to 0.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * kDeg), Wrap360(y * kDeg), Wrap360(z * kDeg)};
}

glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
  glm::vec3 out;
  for (int i = 0; i < 3; ++i) out[i] = b[i] == 0.0f ? 0.0f : a[i] / b[i];
  return out;
}
}  // namespace

Node::Node(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
// The scene lists waiting nodes by raw pointer, so a node must leave that list before its memory
// goes.
Node::~Node() { DropPendingRotation(); }

bool Node::ShownInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->shown_) return false;
  return !IsDestroyed();
}

void Node::SetShown(bool active) {
  if (shown_ == active || IsDestroyed()) return;
  const bool before = ShownInHierarchy();
  shown_ = active;
  const bool after = ShownInHierarchy();
  // Hiding a node under an already hidden parent changes only its own flag: before and after are
  // both false, so no callbacks run.
  if (before != after) PropagateShown(after);
}

void Node::PropagateShown(bool nowShown) {
  // Copies: a callback may attach behaviours or children while we walk.
  auto behaviours = behaviours_;
  for (auto& b : behaviours) {
    if (b->IsDestroyed()) continue;
    if (nowShown) scene_->BehaviourBecameLive(*b);
    else scene_->BehaviourBecameIdle(*b);
  }
  auto children = children_;
  // A child whose own flag is off was hidden before and stays hidden, so its subtree is left out.
  // The parent check skips a child that a callback moved elsewhere during the walk.
  for (auto& c : children)
    if (!c->IsDestroyed() && c->shown_ && c->parent_ == this) c->PropagateShown(nowShown);
}

void Node::DetachFromParent() {
  if (!parent_) return;
  // The parent's list may hold the last reference to this node: clear the link first and
  // keep the node alive until the erase is done.
  auto self = shared_from_this();
  auto& sib = parent_->children_;
  parent_ = nullptr;
  WorldChanged();
  sib.erase(std::remove_if(sib.begin(), sib.end(), [this](auto& c) { return c.get() == this; }), sib.end());
}

void Node::MarkSubtreeDirty() {
  worldDirty_ = true;
  inverseDirty_ = true;
  rotationInverseDirty_ = true;
  for (auto& c : children_)
    if (!c->worldDirty_) c->MarkSubtreeDirty();
}

void Node::RecomputeWorld() const {
  if (pendingRotation_ != PendingRotation::None) ApplyPendingRotation();
  if (parent_) {
    // Refreshing the parent first keeps the ancestors of a clean node clean, which the early stop
    // in MarkSubtreeDirty relies on.
    parent_->RefreshWorld();
    world_ = parent_->world_ * LocalMatrix();
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    world_ = LocalMatrix();
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldDirty_ = false;
  inverseDirty_ = true;
  rotationInverseDirty_ = true;
}

void Node::InvertRotation() const {
  worldRotationInverse_ = glm::inverse(worldRotation_);
  rotationInverseDirty_ = false;
}

void Node::SetPendingRotation(const glm::vec3& degrees, PendingRotation kind) {
  if (pendingRotation_ == PendingRotation::None) {
    pendingSlot_ = scene_->pendingRotations_.size();
    scene_->pendingRotations_.push_back(this);
  }
  pendingRotation_ = kind;
  pendingEuler_ = degrees;
}

void Node::UnlistPendingRotation() const {
  auto& list = scene_->pendingRotations_;
  // Removal takes constant time by moving the last entry into the freed slot: from A, B, C,
  // dropping A leaves C, B and C's slot becomes 0. The node must be listed when this runs.
  Node* last = list.back();
  list[pendingSlot_] = last;
  last->pendingSlot_ = pendingSlot_;
  list.pop_back();
  pendingRotation_ = PendingRotation::None;
}

void Node::ApplyPendingRotation() const {
  // Converting comes first because unlisting resets the kind that selects the formula.
  TurnPendingRotation();
  UnlistPendingRotation();
}

void Node::TurnPendingRotation() const {
  // The formulas of writing at once: a world rotation is brought under the parent and
  // normalized, a local one taken as it is.
  switch (pendingRotation_) {
    case PendingRotation::None: return;
    case PendingRotation::Local: localRotation_ = FromEuler(pendingEuler_); break;
    case PendingRotation::WorldAtRoot: localRotation_ = glm::normalize(FromEuler(pendingEuler_)); break;
    case PendingRotation::WorldUnderParent:
      localRotation_ = glm::normalize(pendingParentInverse_ * FromEuler(pendingEuler_));
      break;
  }
}

void Node::SetParent(Node* parent, bool keepWorldPose) {
  if (parent == parent_ || parent == this || IsDestroyed()) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  const bool before = ShownInHierarchy();
  // The world pose is read while the old parent is still linked; after relinking, the same local
  // values would give another pose.
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  const glm::vec3 worldScale = LossyScale();

  std::shared_ptr<Node> self;
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& c) { return c.get() == this; });
    self = *it;
    sib.erase(it);
    parent_ = nullptr;
  } else {
    self = scene_->TakeRoot(this);
  }
  if (parent) {
    parent->children_.push_back(self);
    parent_ = parent;
  } else {
    scene_->AddRoot(self);
  }
  WorldChanged();

  if (keepWorldPose) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // A world scale of 6 under a parent scaled 2 becomes a local 3; an axis the parent scales to 0
    // gets 0 instead of a division by zero.
    localScale_ = parent_ ? SafeDivide(worldScale, parent_->LossyScale()) : worldScale;
    WorldChanged();
  }
  const bool after = ShownInHierarchy();
  if (before != after) PropagateShown(after);
}

Node* Node::FindChild(const std::string& path) const {
  const Node* cur = this;
  std::size_t start = 0;
  while (cur && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // The first live child with a matching name is followed and its siblings are not retried: if
    // two children are called a and only the second has b, a/b finds nothing.
    const Node* next = nullptr;
    for (auto& c : cur->children_)
      if (!c->IsDestroyed() && c->name_ == part) {
        next = c.get();
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Node*>(cur == this ? nullptr : cur);
}

Node* Node::FindDescendant(const std::string& name) {
  if (name_ == name && !IsDestroyed()) return this;
  for (auto& c : children_)
    if (!c->IsDestroyed())
      if (Node* n = c->FindDescendant(name)) return n;
  return nullptr;
}

bool Node::IsChildOf(const Node& ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == &ancestor) return true;
  return false;
}

// The angles come from the rotation, not from what was written: (120, 0, 0) reads back as (60,
// 180, 180), the same orientation.
glm::vec3 Node::LocalEulerAngles() const { return ToEuler(LocalRotation()); }
void Node::SetLocalEulerAngles(const glm::vec3& degrees) {
  SetPendingRotation(degrees, PendingRotation::Local);
  WorldChanged();
}

// Scale acts first, then rotation, then translation: with scale 2, yaw 90 and position (5, 0, 0),
// the point (1, 0, 0) goes to (2, 0, 0), then (0, 0, -2), then (5, 0, -2).
glm::mat4 Node::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(LocalRotation());
  return glm::scale(m, localScale_);
}

glm::mat4 Node::LocalToWorld() const {
  RefreshWorld();
  return world_;
}

glm::vec3 Node::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Node::SetPosition(const glm::vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  WorldChanged();
}

glm::quat Node::Rotation() const {
  RefreshWorld();
  return worldRotation_;
}

void Node::SetRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(parent_ ? parent_->InverseRotation() * q : q);
  // Angles still waiting are older than this write and would replace it on the next read.
  DropPendingRotation();
  WorldChanged();
}

glm::vec3 Node::EulerAngles() const { return ToEuler(Rotation()); }
void Node::SetEulerAngles(const glm::vec3& degrees) {
  PendingRotation kind = PendingRotation::WorldAtRoot;
  if (parent_) {
    // Captured at the write, so a parent turned before the first read does not alter the local
    // rotation that results.
    pendingParentInverse_ = parent_->InverseRotation();
    kind = PendingRotation::WorldUnderParent;
  }
  SetPendingRotation(degrees, kind);
  WorldChanged();
}

glm::vec3 Node::LossyScale() const {
  RefreshWorld();
  return worldScale_;
}

glm::vec3 Node::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Node::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Node::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
  RefreshWorld();
  return glm::vec3(world_ * glm::vec4(local, 1.0f));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
  RefreshWorld();
  if (inverseDirty_) {
    worldInverse_ = glm::inverse(world_);
    inverseDirty_ = false;
  }
  return glm::vec3(worldInverse_ * glm::vec4(world, 1.0f));
}

void Node::Attach(std::shared_ptr<Behaviour> behaviour) {
  if (!behaviour || IsDestroyed()) return;
  // The link and the list entry come before going live: the scene needs node_ to list the
  // behaviour, and its OnCreate can already find it on the node.
  behaviour->node_ = this;
  behaviours_.push_back(behaviour);
  if (ShownInHierarchy()) scene_->BehaviourBecameLive(*behaviour);
}

}  // namespace engine

namespace engine {

glm::quat EulerToRotation(const glm::vec3& degrees) { return FromEuler(degrees); }
glm::vec3 RotationToEuler(const glm::quat& rotation) { return ToEuler(rotation); }

}  // namespace engine
