/*
 * Passes changes of a behaviour's enabled flag and its delayed calls to the scene of its node.
 * Without a node, SetEnabled just stores the flag and the delayed-call methods do nothing, whereas
 * GetScene requires a node.
 */
#include "engine/scene/behaviour.h"

#include "engine/scene/node.h"   // the owning node
#include "engine/scene/scene.h"  // lists and delayed calls

namespace engine {

Scene& Behaviour::GetScene() const { return node_->GetScene(); }

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled || IsDestroyed()) return;
  enabled_ = enabled;
  // On a hidden node the behaviour is not live whatever its flag says, so the scene has no change
  // to hear of.
  if (!node_ || !node_->ShownInHierarchy()) return;
  if (enabled) node_->GetScene().BehaviourBecameLive(*this);
  else node_->GetScene().BehaviourBecameIdle(*this);
}

bool Behaviour::IsShownAndEnabled() const { return inEnabledList_ && !IsDestroyed(); }

void Behaviour::CallLater(const std::string& method, float delaySeconds) {
  if (node_) node_->GetScene().ScheduleCall(*this, method, delaySeconds);
}

void Behaviour::CancelCalls(const std::string& method) {
  if (node_) node_->GetScene().CancelCalls(*this, method);
}

bool Behaviour::IsCallPending(const std::string& method) const {
  return node_ && node_->GetScene().IsCallPending(*this, method);
}

}  // namespace engine
