/*
 * Rewrites the rectangles of a card's existing children, found by name, skipping those absent or
 * without a UiRect, so both functions can be repeated when its contents change.
 */
#include "game/ui/card_layout.h"

#include "engine/scene/node.h"    // the card's children
#include "engine/ui/ui_rect.h"    // their rectangles

namespace CardLayout {

namespace {

void PlaceRight(engine::Node* button, float y, float height) {
  auto* rect = button ? button->GetBehaviour<engine::UiRect>() : nullptr;
  if (!rect) return;
  rect->anchorMin = rect->anchorMax = {1.0f, 0.5f};
  rect->anchoredPosition = {ButtonCentreX, y};
  rect->size = {ButtonWidth, height};
}

// A destroyed node must not count as a button, or the one left would keep its two-button place.
bool Live(const engine::Node* node) { return node && !node->IsDestroyed(); }

}  // namespace

void PlaceButtons(engine::Node& card) {
  if (engine::Node* name = card.FindChild("Name"))
    if (auto* rect = name->GetBehaviour<engine::UiRect>()) {
      rect->anchorMin = {0.0f, 0.0f};
      rect->anchorMax = {0.0f, 1.0f};
      // Only x is set; y is left to ShowBestOnCard, which shifts the name for the best line.
      rect->anchoredPosition.x = MiddleCentreX;
      rect->size.x = MiddleWidth;
    }
  engine::Node* practice = card.FindChild("Practice");
  engine::Node* remove = card.FindChild("Remove");
  if (!Live(practice)) practice = nullptr;
  if (!Live(remove)) remove = nullptr;
  if (practice && remove) {
    // About the card's middle PRACTICE spans 1 to 41 and REMOVE -39 to -5, a gap of 6.
    PlaceRight(practice, 21.0f, 40.0f);
    PlaceRight(remove, -22.0f, 34.0f);
    return;
  }
  PlaceRight(practice, 0.0f, 50.0f);
  PlaceRight(remove, 0.0f, 44.0f);
}

void PlaceDisc(engine::Node& card, bool medal) {
  engine::Node* disc = card.FindChild("Icon");
  auto* rect = disc ? disc->GetBehaviour<engine::UiRect>() : nullptr;
  if (!rect) return;
  rect->anchoredPosition = medal ? DiscOverMedalCentre : DiscCentre;
  rect->size = medal ? DiscOverMedalSize : DiscSize;
}

}  // namespace CardLayout
