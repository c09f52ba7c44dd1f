#include "game/ui/safe_area.h"

#include "engine/app/display.h"   // the safe area
#include "engine/app/runtime.h"   // the display
#include "engine/scene/node.h"    // the rectangle
#include "engine/ui/ui_rect.h"    // anchored position

void SafeArea::CheckSafeArea() {
  const float y = engine::Runtime::Current().GetDisplay().SafeArea().y;
  if (y == 0.0f) return;
  if (auto* rect = GetNode()->GetBehaviour<engine::UiRect>()) rect->anchoredPosition -= glm::vec2(0.0f, y);
}
