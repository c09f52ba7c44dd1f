#include "engine/input/input.h"

namespace engine {

void Input::BeginFrame() {
  pressed_ = false;
  released_ = false;
  keysPressed_.clear();
}

void Input::SetPointer(bool held, const glm::vec2& position) {
  position_ = position;
  if (held && !held_) pressed_ = true;
  if (!held && held_) released_ = true;
  held_ = held;
}

void Input::SetKey(int key, bool held) {
  if (held) {
    if (!keysHeld_.count(key)) keysPressed_.insert(key);
    keysHeld_.insert(key);
  } else {
    keysHeld_.erase(key);
  }
}

}  // namespace engine
