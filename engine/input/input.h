// Input: the state of the pointer, the touch points, the keyboard, the first game pad and the
// files dropped on the window for the current frame.
//
// Does: tell whether the primary pointer was pressed or released this frame, whether it is
// held, where it is in window units (Display; not framebuffer pixels: a drag of 100 means the
// same on every screen density) and how far it moved since the frame before; keep the touch
// points by id and the multi-touch switch; tell which keys went down this frame or are held;
// the game pad's left stick and which of its buttons went down this frame or are held (a pad
// is polled: the backend feeds its state before each frame, all up and centred when none);
// keep the paths of files dropped on the window before this frame, in the order they came. A
// backend (window, script) feeds raw changes; BeginFrame clears the per-frame edges and the
// dropped files (the runtime calls it after each frame).
//
// The primary pointer is the mouse, or the touch that went down while no other touch was down;
// a later finger never takes it over. With the multi-touch switch off, only that first touch
// is reported at all: a finger put down while another is held is ignored until it lifts.
// A press and a release fed before the same frame report both edges; held then tells the
// state after the last change.
//
// When a press happened: a platform whose events carry their own time (the browser's event
// timeStamp) feeds it with the press and sets `eventClock` to the clock it is on; then
// PointerPressAge tells how long before now the press was. The desktop's window library
// reports input only when it is polled, once a frame, so there a press has no time of its own
// and its age is 0: the frame that sees it is its time.
// Does not: read devices itself, map gestures, queue text input, or look at dropped files
// (a path is whatever the platform gave: it may not exist or may not be a file).
#pragma once

#include <functional>  // the event clock
#include <optional>    // a press's time
#include <set>     // held and pressed keys
#include <string>  // dropped files
#include <utility> // moving a dropped path
#include <vector>  // touch points

#include <glm/glm.hpp>  // window positions

namespace engine {

// Key codes: ASCII for printable keys ('0'..'9', 'A'..'Z' upper case, ' '), plus these.
enum Key : int { KeyEscape = 256, KeyEnter, KeyLeft, KeyRight, KeyUp, KeyDown, KeyBackspace };

// A game pad's buttons by where they sit (the standard layout): the south face button, the
// start button and the four of the d-pad.
enum PadButton : int { PadSouth, PadStart, PadDpadLeft, PadDpadRight, PadDpadUp, PadDpadDown };

struct TouchPoint {
  int id = 0;
  glm::vec2 position{0.0f};       // window coordinates
  bool pressedThisFrame = false;  // went down before this frame
  bool releasedThisFrame = false; // lifted before this frame (reported for this one frame)
};

class Input {
public:
  // Primary pointer (mouse or first touch).
  bool PointerPressedThisFrame() const { return pressed_; }
  bool PointerReleasedThisFrame() const { return released_; }
  bool PointerHeld() const { return held_; }
  const glm::vec2& PointerPosition() const { return position_; }
  // How far the primary pointer moved since the frame before, while it stays down: zero the
  // frame it goes down (a press only marks where it is) and while it is up.
  glm::vec2 PointerDelta() const {
    return held_ && !pressed_ ? position_ - lastPosition_ : glm::vec2(0.0f);
  }
  // Seconds from the primary pointer's press this frame to now, where the press came with its
  // time (see above); 0 otherwise.
  double PointerPressAge() const;
  // The clock of the press times, in seconds; none: presses carry no time.
  std::function<double()> eventClock;

  // Touch points down now or lifted this frame, in the order they went down.
  const std::vector<TouchPoint>& Touches() const { return touches_; }
  // Off: only the first touch is reported (the game's runner switches it off).
  bool multiTouchEnabled = true;

  bool KeyPressedThisFrame(int key) const { return keysPressed_.count(key) > 0; }
  bool KeyHeld(int key) const { return keysHeld_.count(key) > 0; }

  // The first game pad: its left stick, -1..1 on each axis (x to the right, y down), as the
  // pad reports it (no dead zone here); its buttons like keys.
  const glm::vec2& PadStick() const { return padStick_; }
  bool PadPressedThisFrame(PadButton b) const { return padPressed_.count(b) > 0; }
  bool PadHeld(PadButton b) const { return padHeld_.count(b) > 0; }

  // Paths of the files dropped on the window before this frame (empty in most frames).
  const std::vector<std::string>& DroppedFiles() const { return dropped_; }

  // Feeding, called by backends and scripts between frames.
  void BeginFrame();
  // `at`: when a press happened, on `eventClock`.
  void SetPointer(bool held, const glm::vec2& position, std::optional<double> at = std::nullopt);
  void MovePointer(const glm::vec2& position) { position_ = position; }
  void SetKey(int key, bool held);
  void TouchDown(int id, const glm::vec2& position, std::optional<double> at = std::nullopt);
  void TouchMove(int id, const glm::vec2& position);
  void TouchUp(int id);
  void DropFile(std::string path) { dropped_.push_back(std::move(path)); }
  void SetPadStick(const glm::vec2& stick) { padStick_ = stick; }
  void SetPadButton(PadButton b, bool held);

private:
  TouchPoint* FindTouch(int id);

  bool pressed_ = false;
  bool released_ = false;
  bool held_ = false;
  glm::vec2 position_{0.0f};
  glm::vec2 lastPosition_{0.0f};  // where the pointer was when the frame before ended
  std::optional<double> pressTime_;  // when this frame's press happened, when told
  std::vector<TouchPoint> touches_;
  int primaryTouch_ = -1;  // id of the touch that drives the pointer; -1: none
  bool primaryActive_ = false;
  std::set<int> keysPressed_;
  std::set<int> keysHeld_;
  std::vector<std::string> dropped_;
  glm::vec2 padStick_{0.0f};
  std::set<int> padPressed_;
  std::set<int> padHeld_;
};

}  // namespace engine
