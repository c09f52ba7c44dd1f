// Overlay: the 2D layer drawn over the 3D view — what the interface widgets hand the renderer
// each frame. Plain data, no scene types, so every renderer backend (GL, headless) reads it.
//
// Does: describe textured, tinted quads in framebuffer pixels (origin top-left, y down), each
// with a clip rectangle (scroll areas), in draw order; and the CPU images they sample (sprites,
// font atlases), which carry a version that changes whenever their pixels change, so a backend
// uploads an image again only then.
// Does not: lay out, rasterise text or own a device texture.
#pragma once

#include <cstdint>  // pixels, versions
#include <memory>   // shared images
#include <vector>   // quads, pixels

#include <glm/vec2.hpp>  // corners
#include <glm/vec4.hpp>  // colours, rectangles

namespace engine {

// A CPU image: `channels` 1 (alpha only: font atlases) or 4 (RGBA, straight alpha), rows top first.
struct OverlayImage {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<std::uint8_t> pixels;
  std::uint64_t version = 1;  // bump after changing pixels
};

struct OverlayQuad {
  glm::vec2 min{0.0f};          // top-left corner, framebuffer pixels
  glm::vec2 max{0.0f};          // bottom-right corner
  glm::vec2 uvMin{0.0f};        // texture coordinates of min (0..1, v down)
  glm::vec2 uvMax{1.0f};
  glm::vec4 colour{1.0f};       // multiplies the texture (RGBA)
  glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // x0, y0, x1, y1 in framebuffer pixels
  std::shared_ptr<const OverlayImage> image;  // none: plain white
};

// One frame's overlay, in draw order (later quads cover earlier ones).
struct OverlayList {
  std::vector<OverlayQuad> quads;
  void Clear() { quads.clear(); }
};

}  // namespace engine
