// Display: the facts of the surface the frame is shown on — the window's size in window
// units (where pointer positions live), the framebuffer's size in pixels (where drawing and
// the interface overlay live; larger on high-density screens) and the device's safe area.
//
// Window units are framebuffer pixels divided by the screen's content scale (1 on an ordinary
// screen, 2 on a double-density one), whatever the platform counts its own window coordinates
// in (macOS and Wayland count such units already, X11 and Windows count pixels), so a drag of
// 100 units covers the same length of screen on every density.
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
  // What one of a platform's window coordinates is in window units, for a window the platform
  // measures `platformSize` with a framebuffer of `framebufferSize` pixels on a screen of
  // `contentScale` (per axis; 1 where any of them is unknown or zero).
  static glm::vec2 UnitsPerPlatformCoordinate(const glm::vec2& platformSize, const glm::vec2& framebufferSize,
                                              const glm::vec2& contentScale) {
    glm::vec2 out{1.0f};
    for (int i = 0; i < 2; ++i)
      if (platformSize[i] > 0 && framebufferSize[i] > 0 && contentScale[i] > 0)
        out[i] = framebufferSize[i] / (platformSize[i] * contentScale[i]);
    return out;
  }
  // The safe area as the device reports it: the whole framebuffer when none was set.
  glm::vec4 SafeArea() const {
    if (safeArea.z <= 0 || safeArea.w <= 0) return {0.0f, 0.0f, framebufferSize.x, framebufferSize.y};
    return safeArea;
  }
};

}  // namespace engine
