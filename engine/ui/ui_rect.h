// Interface rectangle: where a widget sits inside its parent's rectangle, as anchors, a pivot,
// an anchored position and a size — the layout numbers a screen template gives each widget.
//
// Canvas units, y up: (0, 0) is the parent rectangle's bottom-left corner. The anchors are
// fractions of the parent (min, max); where both anchors agree the rectangle has exactly `size`,
// where they differ the rectangle spans the anchor box plus `size` (so size 0 with anchors
// (0,0)-(1,1) fills the parent). `anchoredPosition` places the pivot relative to the anchor
// box's own pivot point; the pivot (fractions of the rectangle) is also the centre of the
// node's scale, so a scale tween pulses a widget about its pivot.
//
// Does: hold the numbers and compute the rectangle within a parent rectangle.
// Does not: draw, rotate (node rotation is ignored by the interface), or lay out children
// (VerticalList does that); nodes without a UiRect take their parent's rectangle.
#pragma once

#include <glm/vec2.hpp>  // anchors, positions, sizes

#include "engine/scene/behaviour.h"  // rectangles live on nodes

namespace engine {

// An axis-aligned box, min corner and max corner.
struct UiBox {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 Size() const { return max - min; }
  bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  friend bool operator==(const UiBox&, const UiBox&) = default;
};

class UiRect : public Behaviour {
public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 size{100.0f, 100.0f};

  // The rectangle inside `parent`, in the parent's units.
  UiBox Place(const UiBox& parent) const;
  // The pivot point of the rectangle placed inside `parent`.
  glm::vec2 PivotPoint(const UiBox& parent) const;
};

}  // namespace engine
