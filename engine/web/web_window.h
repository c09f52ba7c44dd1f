// WebWindow: the browser platform behind Window — the page's canvas with a WebGL 2 context
// (OpenGL ES 3.0 to the renderer), fed by the page's events through emscripten/html5.h.
//
// Does: make the WebGL 2 context on the canvas (none, after one log line, where the browser
// has none); keep the canvas's drawing buffer at its CSS size times the device pixel ratio and
// Display's sizes with it (window coordinates are CSS pixels); feed the mouse's left button and
// moves to the primary pointer and every touch by its id to the input (the input picks the
// primary touch and applies the multi-touch switch: the browser's own GLFW reports a touch as a
// press without moving the cursor, so a drag would not steer), each press with its event's
// timeStamp, on the input's event clock (performance.now()); feed keys; the page hidden or
// shown (visibilitychange) to pause/resume and the page's focus to focus; resume the page's
// sound on a user gesture, since browsers keep it suspended until one.
// Does not: loop (the browser's frame callback calls the app loop), sleep or block; full
// screen and the page's layout are the page's own (web/).
// Limits: one canvas, "#canvas"; the safe area stays zero (the page keeps the canvas inside it).
#pragma once

#include <memory>  // the opened window

#include "engine/app/window.h"  // the contract

namespace engine {

class Runtime;

class WebWindow : public Window {
public:
  // Null (after one log line) when the canvas gives no WebGL 2 context.
  static std::unique_ptr<WebWindow> Open(Runtime& runtime);
  ~WebWindow() override;
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  void PollEvents() override;
  // The browser shows the frame when the frame callback returns, in step with the display.
  bool Present() override { return true; }
  bool CloseRequested() const override { return false; }
  double RefreshRate() const override { return 60.0; }

  Runtime& GetRuntime() { return runtime_; }
  // A user gesture happened: the page's sound may start now.
  static void ResumeSound();

private:
  WebWindow(Runtime& runtime, int context);
  void UpdateSizes();

  Runtime& runtime_;
  int context_ = 0;
};

}  // namespace engine
