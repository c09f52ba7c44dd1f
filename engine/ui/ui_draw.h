// Interface drawing context: what a widget needs to turn its rectangle into overlay quads —
// the mapping from its node's canvas units to framebuffer pixels, the clip of the scroll areas
// above it, the canvas scale and the list being filled.
//
// Does: map points and boxes (canvas units, y up) to framebuffer pixels (y down), with the
// scales of the nodes above folded in. Does not: lay out or hold widgets.
#pragma once

#include <glm/common.hpp>  // min, max of mapped corners
#include <memory>     // the default font

#include <glm/vec2.hpp>  // points
#include <glm/vec4.hpp>  // clip rectangles

#include "engine/render/overlay.h"  // the list being filled
#include "engine/ui/ui_rect.h"      // boxes

namespace engine {

class Font;

// framebuffer point = offset + scale * canvas point. The canvas's own mapping has a negative
// y scale (y up becomes y down); node scales multiply in about their pivots.
struct UiMap {
  glm::vec2 offset{0.0f};
  glm::vec2 scale{1.0f};

  glm::vec2 Apply(const glm::vec2& p) const { return offset + scale * p; }
  // The inverse: a framebuffer point back in these canvas units (a zero scale maps nothing).
  glm::vec2 Invert(const glm::vec2& fb) const {
    return {scale.x != 0 ? (fb.x - offset.x) / scale.x : -1e30f, scale.y != 0 ? (fb.y - offset.y) / scale.y : -1e30f};
  }
  // The box's corners in framebuffer pixels, ordered min (top-left) to max (bottom-right).
  UiBox ApplyBox(const UiBox& b) const {
    const glm::vec2 a = Apply(b.min), c = Apply(b.max);
    return {glm::min(a, c), glm::max(a, c)};
  }
  // This mapping followed by a scale of `s` about point `pivot` (in these units).
  UiMap ScaledAbout(const glm::vec2& pivot, const glm::vec2& s) const {
    // p -> pivot + s * (p - pivot), then this mapping.
    return {offset + scale * (pivot - s * pivot), scale * s};
  }
};

struct UiDrawContext {
  UiMap map;                                 // the widget node's mapping
  glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // x0, y0, x1, y1 framebuffer pixels
  float canvasScale = 1.0f;                  // framebuffer pixels per canvas unit
  const Font* defaultFont = nullptr;         // for texts without a font of their own
  OverlayList* out = nullptr;
};

}  // namespace engine
