// AnimSystem: the animation step of one scene — every enabled AnimController on a shown node,
// once a frame, in the order they were enabled.
//
// Does: keep the list (controllers join when enabled and leave when disabled or destroyed; a
// controller enabled during the step waits for the next one). Reached as
// scene.System<AnimSystem>(); the app loop calls Step in its animation stage.
// Does not: own controllers or read the clock; hold itself (the app loop leaves it out while
// the scene is held).
#pragma once

#include <cstddef>  // counts
#include <vector>   // the list

#include "engine/core/object.h"  // Ref handles

namespace engine {

class AnimController;

class AnimSystem {
public:
  void Add(AnimController& controller);
  void Remove(AnimController& controller);
  void Step(float dt);
  std::size_t Count() const;

private:
  std::vector<Ref<AnimController>> controllers_;  // empty slots compacted after a step
  bool stepping_ = false;
};

}  // namespace engine
