/*
 * Turns raw pointer, touch, key and pad changes into held states, plus edges that last until the
 * next BeginFrame. An edge comes from comparing the fed state with the held one, so feeding the
 * same state twice adds none. The primary touch feeds SetPointer and MovePointer, so it shares one
 * pointer state with the mouse.
 */
#include "engine/input/input.h"

#include <algorithm>  // remove_if of lifted touches, max

namespace engine {

void Input::BeginFrame() {
  lastPosition_ = position_;
  pressed_ = false;
  released_ = false;
  pressTime_.reset();
  keysPressed_.clear();
  padPressed_.clear();
  dropped_.clear();
  // Lifted touches stay listed until here, so one frame can still report them.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const TouchPoint& t) { return t.releasedThisFrame; }),
                 touches_.end());
  for (TouchPoint& t : touches_) t.pressedThisFrame = false;
}

double Input::PointerPressAge() const {
  if (!pressed_ || !pressTime_ || !eventClock) return 0.0;
  // A press stamped 5.2 while the clock reads 5.0 gives 0, not -0.2.
  return std::max(0.0, eventClock() - *pressTime_);
}

void Input::SetPointer(bool held, const glm::vec2& position, std::optional<double> at) {
  position_ = position;
  // Repeated held feeds keep the first press's time.
  if (held && !held_) {
    pressed_ = true;
    pressTime_ = at;
  }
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

void Input::SetPadButton(PadButton b, bool held) {
  if (held) {
    if (!padHeld_.count(b)) padPressed_.insert(b);
    padHeld_.insert(b);
  } else {
    padHeld_.erase(b);
  }
}

TouchPoint* Input::FindTouch(int id) {
  // An id reused before BeginFrame skips its lifted entry and gets a new one.
  for (TouchPoint& t : touches_)
    if (t.id == id && !t.releasedThisFrame) return &t;
  return nullptr;
}

void Input::TouchDown(int id, const glm::vec2& position, std::optional<double> at) {
  if (FindTouch(id)) return TouchMove(id, position);  // a repeated down is a move
  const bool first = !primaryActive_;
  if (!first && !multiTouchEnabled) return;  // a second finger, not reported
  touches_.push_back(TouchPoint{id, position, true, false});
  if (first) {
    primaryTouch_ = id;
    primaryActive_ = true;
    SetPointer(true, position, at);
  }
}

void Input::TouchMove(int id, const glm::vec2& position) {
  TouchPoint* t = FindTouch(id);
  if (!t) return;
  t->position = position;
  if (primaryActive_ && id == primaryTouch_) MovePointer(position);
}

void Input::TouchUp(int id) {
  TouchPoint* t = FindTouch(id);
  if (!t) return;
  t->releasedThisFrame = true;
  if (primaryActive_ && id == primaryTouch_) {
    primaryActive_ = false;
    // A lift brings no position, so the pointer is released where the touch last was.
    SetPointer(false, t->position);
  }
}

}  // namespace engine
