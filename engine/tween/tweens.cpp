/*
 * Builds tweens for the callers and keeps them in one list that Step walks in order of creation.
 * The factories set the target before adding the tween, and the start values are read later, in
 * its first step. Tweens appended to a sequence keep their entry until the end of the next step,
 * so both Step and Count must skip them by their inSequence_ flag.
 */
#include "engine/tween/tweens.h"

#include <algorithm>  // count_if, erase_if
#include <exception>  // failures of completion calls

#include "engine/core/errors.h"  // failure texts
#include "engine/core/log.h"     // failures of completion calls
#include "engine/scene/node.h"   // Euler conversion

namespace engine {

template <class T>
std::shared_ptr<T> Tweens::Add(std::shared_ptr<T> tween, Node* node) {
  running_.push_back({tween, Ref<Node>(node), true});
  return tween;
}

std::shared_ptr<Tween> Tweens::Move(Node& node, const glm::vec3& target, float duration, TweenSpace space) {
  auto t = std::make_shared<NodeTween>(node, NodeTween::Kind::Move, space, duration);
  t->SetVectorTarget(target);
  return Add<Tween>(t, &node);
}

std::shared_ptr<Tween> Tweens::Scale(Node& node, const glm::vec3& target, float duration) {
  auto t = std::make_shared<NodeTween>(node, NodeTween::Kind::Scale, TweenSpace::Local, duration);
  t->SetVectorTarget(target);
  return Add<Tween>(t, &node);
}

std::shared_ptr<Tween> Tweens::Rotate(Node& node, const glm::vec3& eulerDegrees, float duration, TweenSpace space,
                                      RotateMode mode) {
  auto t = std::make_shared<NodeTween>(node, NodeTween::Kind::Rotate, space, duration);
  t->SetRotationTarget(EulerToRotation(eulerDegrees), eulerDegrees, mode);
  return Add<Tween>(t, &node);
}

std::shared_ptr<Tween> Tweens::Rotate(Node& node, const glm::quat& target, float duration, TweenSpace space) {
  auto t = std::make_shared<NodeTween>(node, NodeTween::Kind::Rotate, space, duration);
  // Normalized because the interpolation and the node expect a unit quaternion as an orientation.
  t->SetRotationTarget(glm::normalize(target), RotationToEuler(target), RotateMode::Shortest);
  return Add<Tween>(t, &node);
}

// A sequence has no single node, so its entry holds a null one.
std::shared_ptr<Sequence> Tweens::NewSequence() { return Add(std::make_shared<Sequence>(), nullptr); }

void Tweens::KillAll(const Node& node) {
  for (Running& r : running_)
    if (r.node.Is(&node)) r.tween->Kill();
}

void Tweens::Step(float dt) {
  // By index: a completion call may make tweens, which join this walk with their first step.
  for (std::size_t i = 0; i < running_.size(); ++i) {
    // Copied out of the list: a completion call may add tweens and reallocate running_, which
    // would invalidate a reference into it.
    const std::shared_ptr<Tween> tween = running_[i].tween;
    const bool fresh = running_[i].fresh;
    running_[i].fresh = false;
    if (tween->inSequence_) continue;
    try {
      // The first step gets no time: it captures the start and writes share 0. A tween of zero
      // duration already completes here.
      tween->Step(fresh ? 0.0f : dt);
    } catch (...) {
      Log::Error("TWEEN: a completion call failed: " + FailureText(std::current_exception()));
    }
  }
  // Erased only after the walk, so the indices above stay valid.
  std::erase_if(running_, [](const Running& r) { return r.tween->inSequence_ || !r.tween->IsPlaying(); });
}

std::size_t Tweens::Count() const {
  return static_cast<std::size_t>(std::count_if(running_.begin(), running_.end(), [](const Running& r) {
    return !r.tween->inSequence_ && r.tween->IsPlaying();
  }));
}

}  // namespace engine
