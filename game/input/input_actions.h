// The player's input as the game reads it: one frame's actions — steer, confirm, back, pause —
// each with the time of its event, produced by the input devices (action sources) from the
// engine's input. The pointer is a source of every session's (pointer_actions.h, added when
// the session is made); another device (keys, a game pad) is one more ActionSource added to the
// runtime. The runner steers by `steer`, the calibration screen takes `confirm` (a tap), the
// run's pause holds on `pause` (it resumes by its own button), the
// window's song drop cancels on `back`, and the settings screen moves its focus and steps its
// controls by `menu`.
//
// Steering comes in three forms: a change of sway the drags of the frame make, frame-rate free
// (the pointer: a drag distance, steering.h), and a rate of sway per second while a key or the
// d-pad is held, which the runner times by the frame; these add up. A stick's position is a
// sway it aims at: the runner moves there at the levels' rate (Steering::LaidRate) at most.
// The autopilot steers through the pointer (engine input), so the real path is the one tested.
// Does not: read devices itself, or decide what an action does (its reader does).
#pragma once

#include <memory>  // the sources

namespace engine {
class Runtime;
}

// Steering this frame.
struct SteerAction {
  bool held = false;   // a source steers: the finger is down, a key or the stick is held
  bool began = false;  // steering began this frame (the finger went down: it only marks where it is)
  float sway = 0;      // the change of sway the frame's drags make, 0..1 across the whole sway
  float rate = 0;      // sway per second while held (keys, the d-pad), timed by the reader
  bool aimed = false;  // a stick out of its dead zone asks for the sway `target`, 0..1
  float target = 0;
};

// A press of a control: whether it happened this frame, and when.
struct PressAction {
  bool given = false;
  double age = 0;  // seconds from the event to now, where the device tells its time (the browser's touch); else 0
};

// A step through a screen's controls: the arrow keys' or the d-pad's presses this frame (not
// while held). -1 left or up, +1 right or down, 0 none.
struct MenuMove {
  int across = 0;
  int down = 0;
};

struct InputActions {
  SteerAction steer;
  PressAction confirm;  // a tap anywhere (the pointer), Enter, Space or a pad's south button
  PressAction start;    // the shown screen's own button by a key or a pad (Enter, Space, south):
                        // the pointer presses buttons where they are, so it gives none
  PressAction back;     // Escape, P
  PressAction pause;    // Escape, P or a pad's start button; never the pointer
  MenuMove menu;        // the arrows or the d-pad pressed; never the pointer
};

// An input device as the game hears it: adds what it did this frame to the actions. Several
// readers ask in one frame (the runner, the pause, the screens): it answers each the same.
class ActionSource {
public:
  virtual ~ActionSource() = default;
  virtual void AddActions(engine::Runtime& runtime, InputActions& actions) const = 0;
};

// This frame's actions of every source of the runtime, in the order they were added (the
// pointer first). The same answer however often it is asked within a frame.
InputActions ReadActions(engine::Runtime& runtime);
// Adds a device to the runtime's sources, until it is removed or the runtime ends.
void AddActionSource(engine::Runtime& runtime, std::shared_ptr<const ActionSource> source);
void RemoveActionSource(engine::Runtime& runtime, const ActionSource* source);

// What each reader does with the actions:
// The change of a sway now at `current` over `dt` seconds: the drags' change and the rate
// timed, then, where a stick aims, a step towards its target of at most the levels' rate.
float SwayChange(const SteerAction& steer, float dt, float current);
