#include "engine/ui/button_face.h"

#include <algorithm>  // clamp, min, max
#include <cmath>      // sqrt
#include <cstdint>    // pixels

#include "engine/render/overlay.h"  // the picture
#include "engine/ui/sprite.h"       // what is made

namespace engine {
namespace {

// Signed distance from (x, y) to the edge of a rounded rectangle, negative inside.
float RoundedDistance(float x, float y, float w, float h, float r) {
  const float qx = std::abs(x - w / 2) - (w / 2 - r), qy = std::abs(y - h / 2) - (h / 2 - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

std::shared_ptr<Sprite> MakeButtonFace(int width, int height, float radius) {
  auto image = std::make_shared<OverlayImage>();
  image->width = std::max(width, 1);
  image->height = std::max(height, 1);
  image->channels = 4;
  image->pixels.resize(static_cast<std::size_t>(image->width) * image->height * 4);
  const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
  const float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
  const float lip = std::max(3.0f, h * 0.1f);  // the darker band along the bottom
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float d = RoundedDistance(px, py, w, h, r);
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      // The face: lighter at the top, fading down; the lip below it darker; a thin light rim
      // just inside the edge above the lip.
      const float down = py / h;
      float shade = 1.0f - 0.22f * down;
      const float face = RoundedDistance(px, py, w, h - lip, r);  // the face above the lip
      if (face > 0.0f) shade = 0.62f;
      else if (face > -2.0f) shade = std::min(1.0f, shade + 0.12f);
      std::uint8_t* p = &image->pixels[(static_cast<std::size_t>(y) * image->width + x) * 4];
      p[0] = p[1] = p[2] = Byte(shade);
      p[3] = Byte(coverage);
    }
  auto sprite = std::make_shared<Sprite>();
  sprite->image = std::move(image);
  return sprite;
}

}  // namespace engine
