/*
 * Scrolls by rewriting the anchored y of the content's UiRect; no separate offset is stored. The
 * limit depends on the view height, so KeepInBounds must run at layout before ScrollBy can clamp
 * correctly.
 */
#include "engine/ui/scroll_area.h"

#include <algorithm>  // clamp

#include "engine/reflect/class_builder.h"  // registration
#include "engine/ui/ui_rect.h"             // the content's rectangle

namespace engine {

Node* ScrollArea::Content() {
  if (content != seen_) {  // a new pointer: take a liveness handle while it is surely alive
    seen_ = content;
    live_ = Ref<Node>(content);
  }
  return live_.Get();
}

float ScrollArea::MaxOffset() {
  Node* c = Content();
  UiRect* r = c ? c->GetBehaviour<UiRect>() : nullptr;
  if (!r) return 0.0f;
  // Content 500 high in a view of 300 can move 200. The floor of 0 also keeps std::clamp's upper
  // bound from falling below its lower one.
  return std::max(0.0f, r->size.y - viewHeight_);
}

float ScrollArea::Offset() {
  Node* c = Content();
  UiRect* r = c ? c->GetBehaviour<UiRect>() : nullptr;
  return r ? r->anchoredPosition.y : 0.0f;
}

void ScrollArea::ScrollBy(float distance) {
  Node* c = Content();
  UiRect* r = c ? c->GetBehaviour<UiRect>() : nullptr;
  if (!r) return;
  r->anchoredPosition.y = std::clamp(r->anchoredPosition.y + distance, 0.0f, MaxOffset());
}

void ScrollArea::KeepInBounds(float viewHeight) {
  viewHeight_ = viewHeight;
  // Moving by zero reapplies the clamp, which pulls the offset back after the content or view has
  // changed size.
  ScrollBy(0.0f);
}

void ScrollArea::Register(TypeRegistry& registry) {
  RegisterClass<ScrollArea>(registry, "ScrollArea", "Engine.UI").Field("content", &ScrollArea::content);
}

}  // namespace engine
