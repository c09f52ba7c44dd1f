// The text-keyed switcher's records: an image with its candidate sprites, and one candidate
// sprite with the key text that selects it.
#pragma once

#include <memory>  // sprites
#include <string>  // keys
#include <vector>  // candidates

#include <glm/vec3.hpp>  // the carried size

#include "engine/ui/image_widget.h"  // the switched image
#include "engine/ui/sprite.h"        // candidates

struct ImageItem {
  std::shared_ptr<engine::Sprite> Sprites;  // one sprite, despite the name
  std::string Type;                         // the key that selects it
};

struct ImageState {
  engine::ImageWidget* Image = nullptr;
  glm::vec3 Size{0.0f};  // carried; switching never reads it
  std::vector<ImageItem> Sprites;
};
