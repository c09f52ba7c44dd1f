// GLFW window: the desktop platform behind Window — GLFW 3 with an OpenGL ES 3.0 context made
// through EGL (on Linux that works with Mesa's software renderer, under Xvfb too).
//
// Does: open a resizable window (540 x 960 window units by default), make its context current,
// ask for vsync; forward mouse buttons and moves to the primary pointer in window units (GLFW's
// cursor coordinates scaled as Display describes, so a drag is the same on every density),
// keys and files dropped on the window to the input, iconify to pause/resume, focus changes, and the close button to a quit
// request; keep Display's window and framebuffer sizes. Limits: one window per process (GLFW's own
// rule); the safe area stays zero. Depends on: libglfw3, libEGL, libGLESv2.
#pragma once

#include <memory>  // the opened window

#include <glm/vec2.hpp>  // pointer positions

#include "engine/app/window.h"  // the contract

struct GLFWwindow;

namespace engine {

class Runtime;

class GlfwWindow : public Window {
public:
  // Null (after one log line saying why) when no window can be made, e.g. without a display.
  static std::unique_ptr<GlfwWindow> Open(Runtime& runtime, const WindowConfig& config);
  ~GlfwWindow() override;
  GlfwWindow(const GlfwWindow&) = delete;
  GlfwWindow& operator=(const GlfwWindow&) = delete;

  void PollEvents() override;
  bool Present() override;
  bool CloseRequested() const override;
  double RefreshRate() const override { return refreshRate_; }

private:
  GlfwWindow(Runtime& runtime, GLFWwindow* window);
  void UpdateSizes();
  glm::vec2 ToUnits(double x, double y) const {
    return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * unitsPerCoordinate_;
  }
  static GlfwWindow& Of(GLFWwindow* w);

  Runtime& runtime_;
  GLFWwindow* window_ = nullptr;
  double refreshRate_ = 60.0;
  bool iconified_ = false;
  glm::vec2 unitsPerCoordinate_{1.0f};  // window units per GLFW window coordinate
};

}  // namespace engine
