/*
 * Turns a widget's layout numbers into a box inside its parent: the pivot point is found first,
 * then the box is laid around it.
 */
#include "engine/ui/ui_rect.h"

namespace engine {

glm::vec2 UiRect::PivotPoint(const UiBox& parent) const {
  const glm::vec2 span = parent.Size();
  const glm::vec2 boxMin = parent.min + anchorMin * span;
  const glm::vec2 boxMax = parent.min + anchorMax * span;
  return boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
}

UiBox UiRect::Place(const UiBox& parent) const {
  const glm::vec2 span = parent.Size();
  const glm::vec2 extent = (anchorMax - anchorMin) * span + size;
  const glm::vec2 p = PivotPoint(parent);
  UiBox box;
  // Extent 100 with pivot 0.5 starts 50 before p.
  box.min = p - extent * pivot;
  box.max = box.min + extent;
  return box;
}

}  // namespace engine
