// Display: the facts of the surface the frame is shown on — the window's size in window
// coordinates (where pointer positions live), the framebuffer's size in pixels (where drawing
// and the interface overlay live; larger on high-density screens) and the device's safe area.
//
// Does: hold the numbers; the window backend updates them when the window changes, the
// headless loop keeps the defaults (540 x 960 portrait, one pixel per window unit).
// Does not: open anything or convert coordinates itself beyond the two small helpers.
#pragma once

#include <glm/vec2.hpp>  // sizes, points
#include <glm/vec4.hpp>  // the safe-area rectangle

namespace engine {

struct Display {
  glm::vec2 windowSize{540.0f, 960.0f};       // window coordinates
  glm::vec2 framebufferSize{540.0f, 960.0f};  // pixels
  // The safe area in framebuffer pixels: x, y (distance of its bottom edge from the bottom of
  // the screen), width, height. Empty (all zero) means the whole screen is safe, as on the desktop.
  glm::vec4 safeArea{0.0f};

  // Framebuffer pixels per window unit, per axis (1 on ordinary screens).
  glm::vec2 PixelRatio() const {
    return {windowSize.x > 0 ? framebufferSize.x / windowSize.x : 1.0f,
            windowSize.y > 0 ? framebufferSize.y / windowSize.y : 1.0f};
  }
  glm::vec2 WindowToFramebuffer(const glm::vec2& p) const { return p * PixelRatio(); }
  // The safe area as the device reports it: the whole framebuffer when none was set.
  glm::vec4 SafeArea() const {
    if (safeArea.z <= 0 || safeArea.w <= 0) return {0.0f, 0.0f, framebufferSize.x, framebufferSize.y};
    return safeArea;
  }
};

}  // namespace engine
