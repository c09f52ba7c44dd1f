// Reading colours out of a Picture read back from the GL renderer, for the picture tests: one
// pixel's colour and a per-channel comparison with a wanted colour that says both when it fails.
#pragma once

#include <cstdlib>  // abs

#include <gtest/gtest.h>  // AssertionResult

#include "engine/core/colour.h"      // the wanted colour
#include "engine/render/renderer.h"  // Picture

namespace picture_pixels {

struct Rgb {
  int r, g, b;  // 0..255
};

// The pixel at (x, y), rows from the top as the picture holds them.
inline Rgb At(const engine::Picture& p, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
  return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

// Each channel within `tolerance` of the colour's 0..255 value.
inline ::testing::AssertionResult Within(Rgb got, engine::Colour want, int tolerance) {
  const int w[3] = {int(want.r * 255 + 0.5f), int(want.g * 255 + 0.5f), int(want.b * 255 + 0.5f)};
  const int g[3] = {got.r, got.g, got.b};
  for (int k = 0; k < 3; ++k)
    if (std::abs(g[k] - w[k]) > tolerance)
      return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                           << w[0] << ", " << w[1] << ", " << w[2] << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace picture_pixels
