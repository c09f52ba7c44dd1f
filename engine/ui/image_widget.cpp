/*
 * Emits at most one quad, cut off on the right in proportion to the fill, with the texture cut by
 * the same fraction so the picture is cropped and not squeezed.
 */
#include "engine/ui/image_widget.h"

#include <algorithm>  // clamp

#include "engine/reflect/class_builder.h"  // registration
#include "engine/scene/node.h"             // the node's rectangle
#include "engine/ui/ui_rect.h"             // resizing

namespace engine {

namespace {
float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }  // NaN becomes 0
}  // namespace

// Clamped again on reading because Register exposes fillAmount_ as a plain field, so a value can
// arrive without passing through SetFillAmount.
float ImageWidget::FillAmount() const { return Clamp01(fillAmount_); }
void ImageWidget::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

void ImageWidget::SetNativeSize() {
  if (!sprite || !GetNode()) return;
  if (auto* rect = GetNode()->GetBehaviour<UiRect>()) rect->size = sprite->PixelSize();
}

void ImageWidget::Draw(const UiBox& rect, const UiDrawContext& ctx) const {
  const float fill = FillAmount();
  if (fill <= 0.0f || colour.a <= 0.0f) return;
  UiBox shown = rect;
  shown.max.x = rect.min.x + (rect.max.x - rect.min.x) * fill;
  OverlayQuad q;
  const UiBox px = ctx.map.ApplyBox(shown);
  q.min = px.min;
  q.max = px.max;
  if (sprite && sprite->image) {
    q.image = sprite->image;
    q.uvMin = sprite->uvMin;
    q.uvMax = sprite->uvMax;
    // For a sprite spanning u 0.2 to 0.6, a fill of 0.5 ends at 0.4.
    q.uvMax.x = sprite->uvMin.x + (sprite->uvMax.x - sprite->uvMin.x) * fill;
  }
  q.colour = colour.Vec4();
  q.clip = ctx.clip;
  ctx.out->quads.push_back(std::move(q));
}

void ImageWidget::Register(TypeRegistry& registry) {
  RegisterClass<ImageWidget>(registry, "ImageWidget", "Engine.UI")
      .Base<Graphic>()
      .Field("sprite", &ImageWidget::sprite)
      .Field("fillAmount", &ImageWidget::fillAmount_)
      .Method("SetNativeSize", &ImageWidget::SetNativeSize);
}

}  // namespace engine
