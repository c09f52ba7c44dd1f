// Window: the contract of a platform window behind the app loop. One file per platform stands
// behind it: window_glfw.cpp (desktop: GLFW with an OpenGL ES 3.0 context over EGL) and
// headless_window.cpp (no device: scripted input, sizes kept, presents counted). A browser
// build adds its own file behind the same contract.
//
// Does: feed the runtime's input (pointer in window units as Display defines them, keys, files
// dropped on the window) and
// application events (minimise: pause, focus loss, close: quit request) between frames; keep
// the runtime's Display current (window and framebuffer sizes); show the frame drawn.
// Does not: draw, run frames or sleep — the app loop does that one frame at a time.
#pragma once

#include <string>  // title

namespace engine {

struct WindowConfig {
  int width = 540;   // window units; portrait by default
  int height = 960;
  std::string title = "Beatskate";
  bool resizable = true;
  bool vsync = true;
  bool visible = true;
  // Multisampling: the samples per pixel asked for (0 none). A display that offers none
  // opens the window without.
  int samples = 4;
};

class Window {
public:
  virtual ~Window() = default;
  // Feeds what happened since the last call into the runtime given at opening.
  virtual void PollEvents() = 0;
  // Shows the frame just drawn; true when showing it waited for the display (vsync took).
  virtual bool Present() = 0;
  // The close button was pressed (or the script asked to quit).
  virtual bool CloseRequested() const = 0;
  // Frames per second of the display the window is on (60 when unknown).
  virtual double RefreshRate() const = 0;
};

}  // namespace engine
