/*
 * Advances tweens by time and writes the interpolated values to their nodes. Step filters out
 * ended and orphaned tweens, has Begin capture the start values once, then passes the time to Run.
 * Run answers a negative number while unfinished and the unused time on completion, and a sequence
 * relies on that answer to feed leftover time into its next item within the same step.
 */
#include "engine/tween/tween.h"

#include "engine/core/errors.h"  // appending a tween that already ran
#include "engine/scene/node.h"   // the driven node

namespace engine {

float Tween::Step(float dt) {
  // Handing back the whole dt lets a sequence pass over a killed item without losing time.
  if (killed_ || complete_) return dt;
  if (TargetGone()) {
    killed_ = true;
    return dt;
  }
  if (!started_) {
    started_ = true;
    Begin();
  }
  return Run(dt);
}

float Tween::Run(float dt) {
  elapsed_ += dt;
  // With duration 0.5, elapsed 0.4 and dt 0.3, the tween ends and 0.2 is handed back. A zero
  // duration ends here even at dt 0, before the division below.
  if (elapsed_ >= duration_) {
    const float over = elapsed_ - duration_;
    elapsed_ = duration_;
    Apply(1.0f);
    Finish();
    return over;
  }
  Apply(ApplyEase(ease_, elapsed_ / duration_));
  return -1.0f;
}

void Tween::Finish() {
  complete_ = true;
  if (onComplete_) {
    // Moved out first, so the call can set a new completion call without destroying the function
    // that is still running.
    auto call = std::move(onComplete_);
    onComplete_ = nullptr;
    call();
  }
}

NodeTween::NodeTween(Node& node, Kind kind, TweenSpace space, float duration)
    : Tween(duration), node_(&node), kind_(kind), space_(kind == Kind::Scale ? TweenSpace::Local : space) {}

void NodeTween::Begin() {
  Node& n = *node_.Get();
  const bool local = space_ == TweenSpace::Local;
  switch (kind_) {
    case Kind::Move: startVector_ = local ? n.LocalPosition() : n.Position(); break;
    case Kind::Scale: startVector_ = n.LocalScale(); break;
    case Kind::Rotate:
      startRotation_ = local ? n.LocalRotation() : n.Rotation();
      startEuler_ = local ? n.LocalEulerAngles() : n.EulerAngles();
      // q and -q are one orientation; take the one nearer the start so the turn is shortest.
      if (glm::dot(startRotation_, rotation_) < 0.0f) rotation_ = -rotation_;
      break;
  }
}

void NodeTween::Apply(float share) {
  Node* n = node_.Get();
  if (!n) return;
  const bool local = space_ == TweenSpace::Local;
  switch (kind_) {
    case Kind::Move: {
      const glm::vec3 p = glm::mix(startVector_, vector_, share);
      if (local) n->SetLocalPosition(p);
      else n->SetPosition(p);
      break;
    }
    case Kind::Scale: n->SetLocalScale(glm::mix(startVector_, vector_, share)); break;
    case Kind::Rotate:
      if (mode_ == RotateMode::EulerAngles) {
        const glm::vec3 e = glm::mix(startEuler_, euler_, share);
        if (local) n->SetLocalEulerAngles(e);
        else n->SetEulerAngles(e);
      } else {
        // The last step writes the target itself, so slerp rounding leaves no residue.
        const glm::quat q = share >= 1.0f ? rotation_ : glm::slerp(startRotation_, rotation_, share);
        if (local) n->SetLocalRotation(q);
        else n->SetRotation(q);
      }
      break;
  }
}

Sequence& Sequence::Append(const std::shared_ptr<Tween>& tween) {
  if (!tween) return *this;
  if (tween->started_ || tween->inSequence_ || tween.get() == this)
    throw InvalidOperationError("a tween that has run or sits in a sequence cannot be appended");
  tween->inSequence_ = true;
  items_.push_back({tween, 0.0f});
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  items_.push_back({nullptr, seconds > 0.0f ? seconds : 0.0f});
  return *this;
}

float Sequence::Duration() const {
  float total = 0.0f;
  for (const Item& i : items_) total += i.tween ? i.tween->Duration() : i.pause;
  return total;
}

// Items of 0.2 s and a 0.1 s pause stepped with 0.5: the tween hands back 0.3, the pause 0.2, and
// that 0.2 is returned while elapsed_ ends at 0.3.
float Sequence::Run(float dt) {
  elapsed_ += dt;
  float left = dt;
  while (current_ < items_.size()) {
    Item& item = items_[current_];
    if (item.tween) {
      const float over = item.tween->Step(left);
      if (over < 0.0f) return -1.0f;
      left = over;
    } else {
      pauseElapsed_ += left;
      if (pauseElapsed_ < item.pause) return -1.0f;
      left = pauseElapsed_ - item.pause;
      pauseElapsed_ = 0.0f;
    }
    ++current_;
  }
  elapsed_ -= left;
  Finish();
  return left;
}

}  // namespace engine
