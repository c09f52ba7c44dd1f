// Image widget: fills its rectangle with a sprite (or plain white when it has none), tinted by
// its colour, and can show only a left part of it — a horizontal fill for progress bars.
//
// Does: clamp the fill amount to 0..1 whenever it is set, and read back the clamped value;
// cut the quad and its texture coordinates at the fill; resize its node's rectangle to its
// sprite's pixel size on request. Does not: slice borders, keep the sprite's aspect or fill
// in any other direction.
#pragma once

#include <memory>  // the shared sprite

#include "engine/ui/graphic.h"  // colour, drawing
#include "engine/ui/sprite.h"   // the picture

namespace engine {

class TypeRegistry;

class ImageWidget : public Graphic {
public:
  std::shared_ptr<Sprite> sprite;  // none: plain white

  float FillAmount() const;
  void SetFillAmount(float amount);
  // Gives the node's UiRect its sprite's pixel size (nothing without a sprite or a UiRect).
  void SetNativeSize();

  void Draw(const UiBox& rect, const UiDrawContext& ctx) const override;

  static void Register(TypeRegistry& registry);

private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
