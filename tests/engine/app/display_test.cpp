// Window units: a platform's window coordinates turned into units that cover the same length of
// screen on every density, for the platforms that count points and those that count pixels.
#include <gtest/gtest.h>  // tests

#include "engine/app/display.h"  // under test

TEST(Display, WindowUnitsAreFramebufferPixelsOverTheContentScaleOnEveryPlatform) {
  struct Case {
    const char* screen;
    glm::vec2 platform, framebuffer, scale, units;
  };
  const Case cases[] = {
      {"ordinary screen", {540, 960}, {540, 960}, {1, 1}, {1, 1}},
      {"double density counted in points (macOS, Wayland)", {540, 960}, {1080, 1920}, {2, 2}, {1, 1}},
      {"double density counted in pixels (X11, Windows)", {1080, 1920}, {1080, 1920}, {2, 2}, {0.5f, 0.5f}},
      {"one and a half, in pixels", {810, 1440}, {810, 1440}, {1.5f, 1.5f}, {2.0f / 3.0f, 2.0f / 3.0f}},
      {"unknown scale", {540, 960}, {540, 960}, {0, 0}, {1, 1}},
      {"minimised (no sizes)", {0, 0}, {0, 0}, {2, 2}, {1, 1}},
  };
  for (const Case& c : cases) {
    const glm::vec2 u = engine::Display::UnitsPerPlatformCoordinate(c.platform, c.framebuffer, c.scale);
    EXPECT_NEAR(u.x, c.units.x, 1e-6f) << c.screen;
    EXPECT_NEAR(u.y, c.units.y, 1e-6f) << c.screen;
    // The window in units times the pixel ratio is the framebuffer again, so the interface's
    // hit tests and the pointer agree.
    engine::Display d;
    d.windowSize = c.platform * u;
    d.framebufferSize = c.framebuffer;
    if (c.platform.x > 0 && c.scale.x > 0) {
      EXPECT_NEAR(d.PixelRatio().x, c.scale.x, 1e-5f) << c.screen;
    }
  }
}
