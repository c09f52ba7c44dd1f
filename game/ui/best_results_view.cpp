#include "game/ui/best_results_view.h"

#include <glm/vec2.hpp>  // places

#include "engine/app/runtime.h"          // the sprites, the data folder
#include "engine/core/colour.h"          // colours
#include "engine/resources/resource_store.h"  // the badge's sprite
#include "engine/scene/node.h"           // the widgets' nodes
#include "engine/scene/scene.h"          // ... made
#include "engine/ui/image_widget.h"      // the badge
#include "engine/ui/text_widget.h"       // the lines
#include "engine/ui/ui_rect.h"           // their places
#include "game/data/current_level.h"     // the current level
#include "game/data/level_key.h"         // levels by key
#include "game/data/table_records.h"     // level rows
#include "game/ui/card_layout.h"         // the card's columns
#include "game/ui/run_best.h"            // what the run just ended beat

namespace {
const engine::Colour kBestText(0.86f, 0.90f, 1.0f, 1.0f);
const engine::Colour kDarkText(0.06f, 0.08f, 0.16f, 1.0f);  // on the current card's gold

engine::Colour MedalColour(Medal medal) {
  switch (medal) {
    case Medal::Gold: return {1.0f, 0.82f, 0.23f, 1.0f};
    case Medal::Silver: return {0.84f, 0.87f, 0.93f, 1.0f};
    case Medal::Bronze: return {0.93f, 0.60f, 0.36f, 1.0f};
    case Medal::None: break;
  }
  return kBestText;
}

engine::UiRect* BestRect(engine::Node* node) {
  auto* rect = node->GetBehaviour<engine::UiRect>();
  return rect ? rect : node->AddBehaviour<engine::UiRect>();
}

void PlaceBest(engine::Node* node, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  engine::UiRect* rect = BestRect(node);
  rect->anchorMin = rect->anchorMax = anchor;
  rect->anchoredPosition = position;
  rect->size = size;
}

// The text child `name` of `parent`, made at its first use at the place given.
engine::TextWidget* BestText(engine::Node& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size, float fontSize) {
  engine::Node* node = parent.FindChild(name);
  if (!node) {
    node = parent.GetScene().CreateNode(name, &parent);
    PlaceBest(node, anchor, position, size);
    auto* text = node->AddBehaviour<engine::TextWidget>();
    text->fontSize = fontSize;
    text->minFontSize = fontSize * 0.7f;
    text->colour = kBestText;
  }
  return node->GetBehaviour<engine::TextWidget>();
}

void ShowMedal(engine::TextWidget* medal, const LevelBest* best) {
  const Medal m = best ? MedalFor(best->pickups, best->totalPickups) : Medal::None;
  medal->text = MedalName(m);
  medal->colour = MedalColour(m);
}

// The line beside the medal, or in the middle of its row when there is none.
void CentreUnlessMedal(engine::TextWidget* line, const engine::TextWidget* medal, float besideX, float middleX) {
  if (auto* rect = line->GetNode()->GetBehaviour<engine::UiRect>())
    rect->anchoredPosition.x = medal->text.empty() ? middleX : besideX;
}

const LevelBest* CurrentBest() { return BestResults::Ins()->Find(KeyOfCurrentLevel()); }
}  // namespace

std::string BestLineText(const LevelBest& best) {
  return "Best " + std::to_string(best.score) + " \u00b7 " + std::to_string(best.pickups) + "/" +
         std::to_string(best.totalPickups) + " \u00b7 " + std::to_string(best.percent) + " %";
}

void ShowBestOnCard(engine::Node& card, engine::TextWidget* name, const LevelInfo& row, bool current) {
  const LevelBest* best =
      BestResults::Ins()->Find(KeyOfLevel(row, engine::Runtime::Current().Paths().persistentData));
  // The song's name over the line when there is one, in the middle of the card when not.
  if (name)
    if (auto* rect = name->GetNode()->GetBehaviour<engine::UiRect>()) rect->anchoredPosition.y = best ? 14.0f : 0.0f;
  engine::TextWidget* line =
      BestText(card, "Best", {0.0f, 0.0f}, CardLayout::BestLineCentre, CardLayout::BestLineSize, 20.0f);
  engine::TextWidget* medal = BestText(card, "Medal", {0.0f, 0.0f}, CardLayout::MedalCentre, CardLayout::MedalSize, 15.0f);
  line->text = best ? BestLineText(*best) : "";
  ShowMedal(medal, best);
  CardLayout::PlaceDisc(card, !medal->text.empty());
  if (current) line->colour = medal->colour = kDarkText;
  else line->colour = kBestText;
}

void ShowBestOnStart(engine::Node& screen) {
  // The plate grows a row below the level and its song.
  if (engine::Node* plate = screen.FindChild("Plate")) PlaceBest(plate, {0.5f, 1.0f}, {0.0f, -338.0f}, {420.0f, 150.0f});
  engine::TextWidget* line = BestText(screen, "Best", {0.5f, 1.0f}, {0.0f, -392.0f}, {400.0f, 36.0f}, 26.0f);
  engine::TextWidget* medal = BestText(screen, "Medal", {0.5f, 1.0f}, {165.0f, -290.0f}, {90.0f, 30.0f}, 22.0f);
  const LevelBest* best = CurrentBest();
  line->text = best ? BestLineText(*best) : "No best yet";
  ShowMedal(medal, best);
}

void ShowBestOnEndScreen(engine::Node& screen) {
  // The panel grows a row below the run's result.
  if (engine::Node* panel = screen.FindChild("Panel")) PlaceBest(panel, {0.5f, 1.0f}, {0.0f, -268.0f}, {460.0f, 326.0f});
  engine::TextWidget* line = BestText(screen, "Best", {0.5f, 1.0f}, {-40.0f, -400.0f}, {340.0f, 34.0f}, 24.0f);
  engine::TextWidget* medal = BestText(screen, "Medal", {0.5f, 1.0f}, {172.0f, -400.0f}, {96.0f, 34.0f}, 22.0f);
  const LevelBest* best = CurrentBest();
  line->text = best ? BestLineText(*best) : "";
  ShowMedal(medal, best);
  CentreUnlessMedal(line, medal, -40.0f, 0.0f);
  // The badge beside the score, for a run that beat one of the level's bests.
  engine::Node* badge = screen.FindChild("NewBest");
  if (!badge) {
    badge = screen.GetScene().CreateNode("NewBest", &screen);
    PlaceBest(badge, {0.5f, 1.0f}, {150.0f, -272.0f}, {156.0f, 42.0f});
    badge->AddBehaviour<engine::ImageWidget>()->sprite =
        engine::Runtime::Current().Resources().LoadAsset<engine::Sprite>("Sprites/Badge");
    // Between the badge's stars.
    engine::TextWidget* label = BestText(*badge, "Label", {0.5f, 0.5f}, {0.0f, 1.0f}, {112.0f, 36.0f}, 20.0f);
    label->text = "NEW BEST";
    label->colour = engine::Colour(1.0f, 1.0f, 1.0f, 1.0f);
    label->shadow = 1.5f;
  }
  const auto beaten = BestsBeatenByLastRun();
  badge->SetShown(beaten && beaten->Any());
}
