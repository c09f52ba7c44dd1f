/*
 * Drives the engine without a window, feeding it input from a text script. ParseInputScript turns
 * the text into events ordered by frame and throws FormatError, naming the script line, at the
 * first thing it can't read. RunHeadless then walks those events with one forward-moving index,
 * passing the due ones to ApplyInputEvent before it runs each frame with the same time step. Quit
 * is the exception: it ends the loop and never reaches the engine as input.
 */
#include "engine/app/headless_loop.h"

#include <algorithm>  // stable_sort by frame
#include <sstream>    // line parsing

#include "engine/app/runtime.h"   // frames and events
#include "engine/core/errors.h"   // FormatError

namespace engine {
namespace {
// A single letter gives its upper-case code, so "a" and "A" both yield 65; other single characters
// stand for themselves. An empty word falls through to -1, which the parser reports as an unknown
// key.
int ParseKey(const std::string& word) {
  if (word.size() == 1) {
    char c = word[0];
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
  }
  if (word == "escape") return KeyEscape;
  if (word == "enter") return KeyEnter;
  if (word == "left") return KeyLeft;
  if (word == "right") return KeyRight;
  if (word == "up") return KeyUp;
  if (word == "down") return KeyDown;
  if (word == "backspace") return KeyBackspace;
  return -1;
}

int ParsePadButton(const std::string& word) {
  if (word == "south") return PadSouth;
  if (word == "start") return PadStart;
  if (word == "left") return PadDpadLeft;
  if (word == "right") return PadDpadRight;
  if (word == "up") return PadDpadUp;
  if (word == "down") return PadDpadDown;
  return -1;
}

}  // namespace

void ApplyInputEvent(Runtime& rt, const InputEvent& e) {
  Input& in = rt.GetInput();
  switch (e.kind) {
    case InputEvent::Kind::PointerDown: in.SetPointer(true, e.position); break;
    case InputEvent::Kind::PointerMove: in.MovePointer(e.position); break;
    // The script's "up" carries no coordinates, so the release happens wherever the pointer last
    // was.
    case InputEvent::Kind::PointerUp: in.SetPointer(false, in.PointerPosition()); break;
    case InputEvent::Kind::TouchDown: in.TouchDown(e.touch, e.position); break;
    case InputEvent::Kind::TouchMove: in.TouchMove(e.touch, e.position); break;
    case InputEvent::Kind::TouchUp: in.TouchUp(e.touch); break;
    case InputEvent::Kind::KeyDown: in.SetKey(e.key, true); break;
    case InputEvent::Kind::KeyUp: in.SetKey(e.key, false); break;
    case InputEvent::Kind::Pause: rt.Pause(true); break;
    case InputEvent::Kind::Resume: rt.Pause(false); break;
    case InputEvent::Kind::Blur: rt.Focus(false); break;
    case InputEvent::Kind::Focus: rt.Focus(true); break;
    case InputEvent::Kind::Drop: in.DropFile(e.file); break;
    case InputEvent::Kind::PadStick: in.SetPadStick(e.position); break;
    // Pad events reuse the key field for their button number, which ParsePadButton filled in.
    case InputEvent::Kind::PadDown: in.SetPadButton(static_cast<PadButton>(e.key), true); break;
    case InputEvent::Kind::PadUp: in.SetPadButton(static_cast<PadButton>(e.key), false); break;
    case InputEvent::Kind::Quit: break;
  }
}

std::vector<InputEvent> ParseInputScript(const std::string& text) {
  std::vector<InputEvent> out;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // Cuts from the first # wherever it stands, so a dropped file's name can't contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    InputEvent e;
    std::string verb;
    // A failed read means either a blank or comment-only line, which is skipped, or text where the
    // number should be, which is an error.
    if (!(words >> e.frame)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      throw FormatError("input script line " + std::to_string(number) + ": expected a frame number");
    }
    // Frames count from 1, matching RunHeadless, so 0 and negative numbers are refused here.
    if (!(words >> verb) || e.frame < 1)
      throw FormatError("input script line " + std::to_string(number) + ": expected a verb after the frame");
    auto needXY = [&] {
      if (!(words >> e.position.x >> e.position.y))
        throw FormatError("input script line " + std::to_string(number) + ": " + verb + " needs X Y");
    };
    if (verb == "down") { e.kind = InputEvent::Kind::PointerDown; needXY(); }
    else if (verb == "move") { e.kind = InputEvent::Kind::PointerMove; needXY(); }
    else if (verb == "up") e.kind = InputEvent::Kind::PointerUp;
    else if (verb == "touch" || verb == "touchmove" || verb == "touchup") {
      e.kind = verb == "touch" ? InputEvent::Kind::TouchDown
               : verb == "touchmove" ? InputEvent::Kind::TouchMove : InputEvent::Kind::TouchUp;
      if (!(words >> e.touch))
        throw FormatError("input script line " + std::to_string(number) + ": " + verb + " needs a touch id");
      if (verb != "touchup") needXY();
    }
    else if (verb == "key" || verb == "keyup") {
      e.kind = verb == "key" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      std::string k;
      words >> k;
      e.key = ParseKey(k);
      if (e.key < 0) throw FormatError("input script line " + std::to_string(number) + ": unknown key \"" + k + "\"");
    } else if (verb == "stick") {
      e.kind = InputEvent::Kind::PadStick;
      needXY();
    } else if (verb == "button" || verb == "buttonup") {
      e.kind = verb == "button" ? InputEvent::Kind::PadDown : InputEvent::Kind::PadUp;
      std::string b;
      words >> b;
      e.key = ParsePadButton(b);
      if (e.key < 0) throw FormatError("input script line " + std::to_string(number) + ": unknown pad button \"" + b + "\"");
    } else if (verb == "pause") e.kind = InputEvent::Kind::Pause;
    else if (verb == "resume") e.kind = InputEvent::Kind::Resume;
    else if (verb == "blur") e.kind = InputEvent::Kind::Blur;
    else if (verb == "focus") e.kind = InputEvent::Kind::Focus;
    else if (verb == "quit") e.kind = InputEvent::Kind::Quit;
    else if (verb == "drop") {
      e.kind = InputEvent::Kind::Drop;
      // Takes the rest of the line, so file names may contain spaces. Trailing blanks and a
      // carriage return are trimmed next.
      std::getline(words >> std::ws, e.file);
      e.file.erase(e.file.find_last_not_of(" \t\r") + 1);
      if (e.file.empty()) throw FormatError("input script line " + std::to_string(number) + ": drop needs a file");
    }
    else throw FormatError("input script line " + std::to_string(number) + ": unknown verb \"" + verb + "\"");
    out.push_back(e);
  }
  // Stability matters: a "down" and an "up" on the same frame must keep their written order.
  std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
  return out;
}

// With no frame limit, time limit, quit event or stopWhen that turns true, this never returns.
HeadlessResult RunHeadless(Runtime& runtime, const HeadlessOptions& options) {
  HeadlessResult result;
  std::size_t next = 0;
  while (true) {
    const int64_t frame = result.frames + 1;
    if (options.maxFrames > 0 && frame > options.maxFrames) break;
    // The small tolerance absorbs rounding in the summed frame times, which could otherwise let
    // one extra frame run.
    if (options.maxSeconds > 0 && result.seconds >= options.maxSeconds - 1e-9) break;
    // Relies on the script being sorted, since a later event at the index would hold back earlier
    // ones behind it. With events on frames 1, 3 and 3, the first pass applies one, the second
    // none and the third two.
    while (next < options.script.size() && options.script[next].frame <= frame) {
      const InputEvent& e = options.script[next++];
      if (e.kind == InputEvent::Kind::Quit) result.quitByScript = true;
      else ApplyInputEvent(runtime, e);
    }
    // Checked after the frame's other events are applied but before the frame runs, so a quit on
    // frame 5 leaves the count at 4.
    if (result.quitByScript) break;
    runtime.Frame(options.frameTime);
    ++result.frames;
    result.seconds += options.frameTime;
    // Asked after the frame is counted, so the frame that met the condition is part of the result.
    if (options.stopWhen && options.stopWhen()) break;
  }
  runtime.Quit();
  return result;
}

}  // namespace engine
