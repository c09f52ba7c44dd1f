// Input: the state of the primary pointer and the keyboard for the current frame.
//
// Does: tell whether the pointer was pressed or released this frame, whether it is held, and
// where it is in screen pixels; keep the multi-touch switch; tell which keys went down this
// frame or are held. A backend (window, script) feeds raw changes; BeginFrame clears the
// per-frame edges.
// Does not: read devices itself, map gestures or queue text input.
#pragma once

#include <set>  // held and pressed keys

#include <glm/glm.hpp>  // screen positions

namespace engine {

// Key codes: ASCII for printable keys ('0'..'9', 'A'..'Z' upper case, ' '), plus these.
enum Key : int { KeyEscape = 256, KeyEnter, KeyLeft, KeyRight, KeyUp, KeyDown, KeyBackspace };

class Input {
public:
  // Pointer (mouse or first touch).
  bool PointerPressedThisFrame() const { return pressed_; }
  bool PointerReleasedThisFrame() const { return released_; }
  bool PointerHeld() const { return held_; }
  const glm::vec2& PointerPosition() const { return position_; }
  bool multiTouchEnabled = true;

  bool KeyPressedThisFrame(int key) const { return keysPressed_.count(key) > 0; }
  bool KeyHeld(int key) const { return keysHeld_.count(key) > 0; }

  // Feeding, called by backends and scripts between frames.
  void BeginFrame();
  void SetPointer(bool held, const glm::vec2& position);
  void MovePointer(const glm::vec2& position) { position_ = position; }
  void SetKey(int key, bool held);

private:
  bool pressed_ = false;
  bool released_ = false;
  bool held_ = false;
  glm::vec2 position_{0.0f};
  std::set<int> keysPressed_;
  std::set<int> keysHeld_;
};

}  // namespace engine
