/*
 * Wraps decoded pixels in a shared image; a new sprite shows all of it, as its texture coordinates
 * default to 0..1.
 */
#include "engine/ui/sprite.h"

#include <cstring>  // copying decoded pixels
#include <string>   // error texts

#include <stb_image.h>  // PNG decoding (implementation in Debian's libstb)

#include "engine/core/errors.h"  // FormatError

namespace engine {

glm::vec2 Sprite::PixelSize() const {
  if (!image) return glm::vec2(0.0f);
  // A sprite showing u 0.25 to 0.75 of a 64-pixel-wide image is 32 pixels wide.
  return (uvMax - uvMin) * glm::vec2(static_cast<float>(image->width), static_cast<float>(image->height));
}

std::shared_ptr<Sprite> Sprite::FromPng(std::string_view bytes) {
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels makes stb_image convert every input to RGBA, which the w * h * 4 copy
  // below relies on; n only receives the file's own channel count.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!pixels) throw FormatError(std::string("not a readable PNG image (") + stbi_failure_reason() + ")");
  auto image = std::make_shared<OverlayImage>();
  image->width = w;
  image->height = h;
  image->channels = 4;
  image->pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  std::memcpy(image->pixels.data(), pixels, image->pixels.size());
  stbi_image_free(pixels);
  auto sprite = std::make_shared<Sprite>();
  sprite->image = std::move(image);
  return sprite;
}

}  // namespace engine
