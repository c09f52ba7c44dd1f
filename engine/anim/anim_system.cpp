#include "engine/anim/anim_system.h"

#include <algorithm>  // remove_if for compaction
#include <memory>     // a controller held during its step

#include "engine/anim/anim_controller.h"  // stepped here

namespace engine {

void AnimSystem::Add(AnimController& controller) { controllers_.emplace_back(&controller); }

void AnimSystem::Remove(AnimController& controller) {
  for (auto& c : controllers_) {
    if (c.Is(&controller)) {
      c = nullptr;
      break;
    }
  }
  if (!stepping_) std::erase_if(controllers_, [](const Ref<AnimController>& c) { return !c; });
}

void AnimSystem::Step(float dt) {
  stepping_ = true;
  const std::size_t n = controllers_.size();  // ones enabled during the step wait
  for (std::size_t i = 0; i < n; ++i) {
    // Held for its step: a shown-flag write runs game code that may destroy the controller.
    if (std::shared_ptr<AnimController> c = controllers_[i].Lock()) c->Step(dt);
  }
  stepping_ = false;
  std::erase_if(controllers_, [](const Ref<AnimController>& c) { return !c; });
}

std::size_t AnimSystem::Count() const {
  return static_cast<std::size_t>(std::count_if(controllers_.begin(), controllers_.end(), [](const Ref<AnimController>& c) { return c.IsAlive(); }));
}

}  // namespace engine
