// Tween: one change of a node's position, scale or rotation to a target over a duration, or a
// sequence of such changes one after another.
//
// A tween reads its start value when it first runs (the tween stage of the frame it was made
// in) and from then on moves by frame time: a tween of d seconds made during frame N reaches
// its target in the tween stage of the frame d seconds later. Each step writes the node, so
// when two tweens drive the same node the one that steps later in the frame (made later) wins
// that frame, while both keep running. A tween whose node is destroyed ends without its
// completion call. Rotations go the shortest way to the target orientation by default (an
// Euler target is converted once, so a turn after a full somersault does not spin again);
// RotateMode::EulerAngles instead moves each Euler number from the node's current one.
// Does: easing (OutQuad unless set), completion calls, kill, sequences with intervals.
// Does not: loop, play backwards, or tween scale in world space (scale is always local).
#pragma once

#include <functional>  // completion calls
#include <memory>      // items of a sequence
#include <vector>      // sequence items

#include <glm/glm.hpp>             // targets
#include <glm/gtc/quaternion.hpp>  // rotation targets

#include "engine/core/object.h"  // Ref to the node
#include "engine/tween/ease.h"   // easing

namespace engine {

class Node;
class Tweens;

enum class TweenSpace { Local, World };
enum class RotateMode { Shortest, EulerAngles };

class Tween {
public:
  explicit Tween(float duration) : duration_(duration > 0.0f ? duration : 0.0f) {}
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& SetEase(Ease ease) {
    ease_ = ease;
    return *this;
  }
  Tween& OnComplete(std::function<void()> call) {
    onComplete_ = std::move(call);
    return *this;
  }
  // Stops the tween where it is; no completion call.
  void Kill() { killed_ = true; }

  bool IsPlaying() const { return !killed_ && !complete_; }
  bool IsComplete() const { return complete_; }
  virtual float Duration() const { return duration_; }
  float Elapsed() const { return elapsed_; }

  // One step of dt seconds (the first step reads the start values). Answers the time left
  // over when the tween completed in this step, a negative number otherwise.
  float Step(float dt);

protected:
  virtual void Begin() = 0;
  virtual void Apply(float share) = 0;  // the eased share of the way, 0..1
  virtual bool TargetGone() const { return false; }
  // Steps of a tween that ran Begin; the default moves by time and eases.
  virtual float Run(float dt);
  void Finish();

  float duration_;
  float elapsed_ = 0.0f;

private:
  friend class Sequence;
  friend class Tweens;
  Ease ease_ = Ease::OutQuad;
  std::function<void()> onComplete_;
  bool started_ = false;
  bool complete_ = false;
  bool killed_ = false;
  bool inSequence_ = false;
};

// Moves, scales or rotates one node.
class NodeTween : public Tween {
public:
  enum class Kind { Move, Scale, Rotate };
  NodeTween(Node& node, Kind kind, TweenSpace space, float duration);

  void SetVectorTarget(const glm::vec3& target) { vector_ = target; }
  void SetRotationTarget(const glm::quat& target, const glm::vec3& euler, RotateMode mode) {
    rotation_ = target;
    euler_ = euler;
    mode_ = mode;
  }

protected:
  void Begin() override;
  void Apply(float share) override;
  bool TargetGone() const override { return !node_; }

private:
  Ref<Node> node_;
  Kind kind_;
  TweenSpace space_;
  RotateMode mode_ = RotateMode::Shortest;
  glm::vec3 vector_{0.0f};
  glm::vec3 startVector_{0.0f};
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 euler_{0.0f};
  glm::vec3 startEuler_{0.0f};
};

// Tweens and pauses one after another; time left over by one item goes to the next.
class Sequence : public Tween {
public:
  Sequence() : Tween(0.0f) {}
  // Appends a tween that has not run yet (it leaves the scene's list and runs only here).
  // Raises InvalidOperationError for one that has already run or sits in a sequence.
  Sequence& Append(const std::shared_ptr<Tween>& tween);
  Sequence& AppendInterval(float seconds);
  float Duration() const override;

protected:
  void Begin() override {}
  void Apply(float) override {}
  float Run(float dt) override;

private:
  struct Item {
    std::shared_ptr<Tween> tween;  // null: a pause
    float pause = 0.0f;
  };
  std::vector<Item> items_;
  std::size_t current_ = 0;
  float pauseElapsed_ = 0.0f;
};

}  // namespace engine
