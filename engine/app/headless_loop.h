// Headless loop: runs the frame loop without a window, at a fixed frame time, with scripted
// pointer, key, file-drop and application events, until a frame count, a time or a condition.
//
// Script lines:  <frame> <verb> [args]    ('#' starts a comment)
//   down X Y | move X Y | up              the mouse (primary pointer), window coordinates
//   touch ID X Y | touchmove ID X Y | touchup ID   a finger by id (the first one drives the pointer)
//   key K | keyup K                        a key held from this frame, let go (key right ... keyup right)
//   stick X Y                              the game pad's left stick, -1..1 each (x right, y down)
//   button B | buttonup B                  a pad button: south start left right up down (the d-pad)
//   pause | resume | blur | focus | quit
//   drop FILE                              a file dropped on the window: the rest of the line,
//                                          spaces kept (a path with '#' cannot be scripted)
// K is a single printable character or one of: escape enter left right up down backspace.
// Events of frame N are fed just before frame N runs (frames count from 1).
// Does: drive Runtime::Frame and the application events. Does not: sleep or read the clock.
#pragma once

#include <cstdint>     // frame numbers
#include <functional>  // stop condition
#include <string>      // script text
#include <vector>      // events

#include <glm/glm.hpp>  // pointer positions

namespace engine {

class Runtime;

struct InputEvent {
  enum class Kind {
    PointerDown, PointerMove, PointerUp, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Pause, Resume, Blur, Focus, Quit,
    Drop, PadStick, PadDown, PadUp
  };
  int64_t frame = 1;
  Kind kind = Kind::PointerDown;
  glm::vec2 position{0.0f};  // the pointer's, or the stick's
  int key = 0;       // a key, or a pad button (PadButton)
  int touch = 0;  // touch id
  std::string file;  // the dropped file's path
};

struct HeadlessOptions {
  float frameTime = 1.0f / 60.0f;
  int64_t maxFrames = 0;   // 0: no frame limit
  double maxSeconds = 0;   // 0: no time limit (in frame time, not wall time)
  std::vector<InputEvent> script;
  std::function<bool()> stopWhen;  // checked after every frame
};

struct HeadlessResult {
  int64_t frames = 0;
  double seconds = 0;
  bool quitByScript = false;
};

// Feeds one scripted event into the runtime (input or application event); Quit is the
// caller's to handle and does nothing here.
void ApplyInputEvent(Runtime& runtime, const InputEvent& event);

// Parses a script; a bad line raises FormatError naming the line number.
std::vector<InputEvent> ParseInputScript(const std::string& text);

// Runs frames until a limit, the condition or a scripted quit, then sends quit to behaviours.
HeadlessResult RunHeadless(Runtime& runtime, const HeadlessOptions& options);

}  // namespace engine
