// Texture: a picture that materials and overlay quads sample — a PNG loaded from the resource
// store, or pixels made in code (font atlases, the built-in white).
//
// Does: hold the pixels as an OverlayImage, so one picture serves a 3D material and a 2D quad
// and a backend uploads it once per version. Does not: own a device texture or decode files
// (texture_loader.cpp does that).
#pragma once

#include <memory>  // shared pixels

#include "engine/core/object.h"     // textures are assets
#include "engine/render/overlay.h"  // the CPU image

namespace engine {

class Texture : public Object {
public:
  Texture() : image_(std::make_shared<OverlayImage>()) {}
  explicit Texture(std::shared_ptr<OverlayImage> image) : image_(std::move(image)) {}

  int Width() const { return image_->width; }
  int Height() const { return image_->height; }
  // The pixels; change them through Image() and bump its version.
  const std::shared_ptr<OverlayImage>& Image() const { return image_; }

private:
  std::shared_ptr<OverlayImage> image_;
};

}  // namespace engine
