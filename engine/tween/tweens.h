// Tweens: the running tweens of one scene, stepped once a frame in the tween stage of the app
// loop (after delayed calls, before animation), in the order they were made.
//
//   auto& tweens = node.GetScene().System<engine::Tweens>();
//   tweens.Move(rig, pose, 0.8f);                                  // local position, OutQuad
//   auto pulse = tweens.NewSequence();
//   pulse->Append(tweens.Scale(score, glm::vec3(1.2f), 0.1f)).Append(tweens.Scale(score, glm::vec3(1.0f), 0.1f));
//
// Does: make tweens (they start running at once, see tween.h), step them by frame time, drop
// finished, killed and orphaned ones, and log what a completion call raises ("TWEEN: ...")
// instead of letting it stop the frame. A tween made during the step (by a completion call)
// reads its start in the same step and moves from the next one.
// Does not: pause itself (the app loop leaves it out while the scene is held), or run while
// the loop does not step.
#pragma once

#include <cstddef>  // counts
#include <memory>   // tween handles
#include <vector>   // the running list

#include <glm/glm.hpp>             // targets
#include <glm/gtc/quaternion.hpp>  // rotation targets

#include "engine/tween/tween.h"  // what runs

namespace engine {

class Node;

class Tweens {
public:
  std::shared_ptr<Tween> Move(Node& node, const glm::vec3& target, float duration, TweenSpace space = TweenSpace::Local);
  std::shared_ptr<Tween> Scale(Node& node, const glm::vec3& target, float duration);
  // To Euler angles in degrees (converted once), or to an orientation.
  std::shared_ptr<Tween> Rotate(Node& node, const glm::vec3& eulerDegrees, float duration,
                                TweenSpace space = TweenSpace::Local, RotateMode mode = RotateMode::Shortest);
  std::shared_ptr<Tween> Rotate(Node& node, const glm::quat& target, float duration, TweenSpace space = TweenSpace::Local);
  std::shared_ptr<Sequence> NewSequence();

  // Kills every tween that drives `node` directly (not those inside sequences).
  void KillAll(const Node& node);

  void Step(float dt);
  std::size_t Count() const;  // tweens still to step, sequences counted once

private:
  struct Running {
    std::shared_ptr<Tween> tween;
    Ref<Node> node;              // for KillAll
    bool fresh = true;           // made since the last step
  };
  template <class T>
  std::shared_ptr<T> Add(std::shared_ptr<T> tween, Node* node);

  std::vector<Running> running_;
};

}  // namespace engine
