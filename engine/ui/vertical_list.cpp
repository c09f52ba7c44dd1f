/*
 * Stacks child rectangles with one running offset, y, measured downwards from the parent's top
 * edge; the final offset plus the bottom padding is the stack's height.
 */
#include "engine/ui/vertical_list.h"

#include "engine/reflect/class_builder.h"  // registration
#include "engine/scene/node.h"             // children
#include "engine/ui/ui_rect.h"             // their rectangles

namespace engine {

float VerticalList::Arrange() {
  Node* node = GetNode();
  if (!node) return 0.0f;
  float y = paddingTop;
  bool first = true;
  for (const auto& child : node->Children()) {
    if (child->IsDestroyed() || !child->ShownSelf()) continue;
    UiRect* r = child->GetBehaviour<UiRect>();
    if (!r) continue;
    // Spacing goes between shown children only, so a skipped child leaves no double gap.
    if (!first) y += spacing;
    first = false;
    r->anchorMin.y = 1.0f;
    r->anchorMax.y = 1.0f;
    r->pivot.y = 1.0f;
    // Canvas y points up, hence the minus: with padding 10, spacing 5 and heights 40, the first
    // two sit at -10 and -55.
    r->anchoredPosition.y = -y;
    y += r->size.y;
  }
  const float height = y + paddingBottom;
  if (fitHeight)
    if (UiRect* own = node->GetBehaviour<UiRect>()) own->size.y = height;
  return height;
}

void VerticalList::Register(TypeRegistry& registry) {
  RegisterClass<VerticalList>(registry, "VerticalList", "Engine.UI")
      .Field("spacing", &VerticalList::spacing)
      .Field("paddingTop", &VerticalList::paddingTop)
      .Field("paddingBottom", &VerticalList::paddingBottom)
      .Field("fitHeight", &VerticalList::fitHeight);
}

}  // namespace engine
