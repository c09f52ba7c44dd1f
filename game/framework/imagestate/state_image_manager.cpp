/*
 * Walks the records and their candidates, putting each sprite whose key matches on the record's
 * image and fitting the image's rectangle to the texture.
 */
#include "game/framework/imagestate/state_image_manager.h"

#include "engine/scene/node.h"   // the image's rectangle
#include "engine/ui/ui_rect.h"

void StateImageManager::SwitchImage(const std::string& key) {
  for (const ImageState& record : imageStates) {
    engine::ImageWidget* image = record.Image;
    if (!image || image->IsDestroyed()) continue;
    for (const ImageItem& item : record.Sprites) {
      if (item.Type != key) continue;
      // The sprite is assigned even when null, but the size changes only with a texture: 64 by 32
      // pixels gives {64, 32}.
      image->sprite = item.Sprites;
      engine::UiRect* rect = image->GetNode() ? image->GetNode()->GetBehaviour<engine::UiRect>() : nullptr;
      if (rect && item.Sprites && item.Sprites->image)
        rect->size = {static_cast<float>(item.Sprites->image->width), static_cast<float>(item.Sprites->image->height)};
    }
  }
}
