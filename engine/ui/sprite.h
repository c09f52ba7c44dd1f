// Sprite: a picture for image widgets — a CPU image (RGBA) shared with the renderer's overlay,
// and the part of it the sprite shows.
//
// Does: decode PNG files (stb_image) into straight-alpha RGBA; answer the pixel size of the
// shown part (what an image resized to its sprite takes). Does not: own a device texture — the
// renderer uploads the image when it first draws it, and again when its version changes.
#pragma once

#include <memory>       // the shared image
#include <string_view>  // file bytes

#include <glm/vec2.hpp>  // texture coordinates

#include "engine/core/object.h"     // sprites are assets
#include "engine/render/overlay.h"  // the CPU image

namespace engine {

class Sprite : public Object {
public:
  std::shared_ptr<OverlayImage> image;
  glm::vec2 uvMin{0.0f};  // the shown part, 0..1, v down
  glm::vec2 uvMax{1.0f};

  // The shown part's size in pixels.
  glm::vec2 PixelSize() const;

  // Decodes PNG bytes; raises FormatError naming what stb_image reported.
  static std::shared_ptr<Sprite> FromPng(std::string_view bytes);
};

}  // namespace engine
