#include "game/autoplay/screen_button.h"

#include <utility>  // a name and a place

#include "engine/app/runtime.h"  // the scene and the display
#include "engine/scene/node.h"   // names
#include "engine/ui/button.h"    // buttons
#include "engine/ui/canvas.h"    // where a widget is on screen

namespace {

// "Card#3" -> "Card" and 3; "Close" -> "Close" and 0 (the last one).
std::pair<std::string, int> NameAndPlace(const std::string& text) {
  const std::size_t hash = text.rfind('#');
  if (hash == std::string::npos || hash + 1 == text.size() || hash + 4 < text.size()) return {text, 0};
  int place = 0;
  for (std::size_t i = hash + 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return {text, 0};
    place = place * 10 + (text[i] - '0');
  }
  return {text.substr(0, hash), place};
}

}  // namespace

std::optional<glm::vec2> ShownButtonCentre(engine::Runtime& runtime, const std::string& text) {
  const auto [name, place] = NameAndPlace(text);
  std::optional<glm::vec2> found;
  int seen = 0;
  const engine::Display& display = runtime.GetDisplay();
  // Hidden subtrees are passed over by the search itself.
  for (engine::Button* button : runtime.GetScene().FindBehaviours<engine::Button>()) {
    engine::Node* node = button->GetNode();
    if (node->Name() != name || !button->interactable || !button->Enabled()) continue;
    engine::Canvas* canvas = node->GetBehaviourInParent<engine::Canvas>();
    if (!canvas) continue;
    const engine::UiBox box = canvas->ScreenBox(display, *node);
    if (box.Size().x <= 0 || box.Size().y <= 0) continue;
    found = (box.min + box.max) * 0.5f / display.PixelRatio();
    if (++seen == place) return found;
  }
  if (place > 0) return std::nullopt;
  return found;
}
