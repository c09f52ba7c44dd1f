#include "game/ui/song_card_removal.h"

#include <functional>  // button calls
#include <memory>      // the card's record
#include <string>      // texts

#include <glm/vec2.hpp>  // layout numbers

#include "engine/app/runtime.h"               // the button faces
#include "engine/core/colour.h"               // button colours
#include "engine/resources/resource_store.h"  // ... loaded by path
#include "engine/scene/behaviour.h"           // what the nodes keep
#include "engine/scene/node.h"                // widget nodes
#include "engine/scene/scene.h"               // making and destroying them
#include "engine/ui/button.h"                 // buttons
#include "engine/ui/image_widget.h"           // faces and panel
#include "engine/ui/sprite.h"                 // the faces
#include "engine/ui/text_widget.h"            // labels
#include "game/ui/card_layout.h"              // the card's columns
#include "game/ui/game_music_ui.h"            // the list and its removal
#include "game/ui/music_card.h"               // the card
#include "game/ui/screen_widgets.h"           // the game's button faces
#include "game/ui/song_removal.h"             // taking the song out

namespace {

namespace sw = ScreenWidgets;

constexpr const char* kRemoveButton = "Remove";
constexpr const char* kQuestion = "RemoveQuestion";
const engine::Colour kRemoveFace(1.0f, 0.52f, 0.46f, 1.0f);  // taking something away
const engine::Colour kDetail(0.78f, 0.91f, 1.0f, 1.0f);
// The question's backdrop: gone once the list is hidden, so it never waits for a list shown again.
struct QuestionGoesWithList : engine::Behaviour {
protected:
  void OnDisable() override {
    if (!GetNode()->IsDestroyed()) GetNode()->GetScene().Destroy(GetNode());
  }
};

// A button in the game's style (ScreenWidgets::Button), in `face` colour.
engine::Node* TintedButton(engine::Node* parent, const char* name, const char* label, const char* sprite, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size, engine::Colour face, const engine::Object* owner,
                           std::function<void()> call) {
  engine::Node* node = sw::Button(parent, name, label, sprite, anchor, position, size, owner, std::move(call));
  node->GetBehaviour<engine::ImageWidget>()->colour = face;
  return node;
}

engine::TextWidget* PanelText(engine::Node* panel, const char* name, const std::string& text, float fontSize,
                              glm::vec2 position, glm::vec2 size, engine::Colour colour) {
  engine::TextWidget* widget = sw::Text(panel, name, text, fontSize, {0.5f, 0.5f}, position, size);
  widget->colour = colour;
  return widget;
}

// A sentence in lines of about `width` characters, broken at spaces.
std::string Lines(const std::string& sentence, std::size_t width) {
  std::string out, line;
  std::size_t from = 0;
  while (from <= sentence.size()) {
    std::size_t space = sentence.find(' ', from);
    if (space == std::string::npos) space = sentence.size();
    const std::string word = sentence.substr(from, space - from);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    from = space + 1;
  }
  return out + line;
}

void CloseQuestion(GameMusicUI& list) {
  if (engine::Node* open = list.GetNode()->FindChild(kQuestion)) open->GetScene().Destroy(open);
}

void Ask(GameMusicUI& list, std::shared_ptr<LevelInfo> level);

// The question's panel, asking (`refusal` empty) or telling why the song stayed.
void ShowPanel(GameMusicUI& list, const std::shared_ptr<LevelInfo>& level, const std::string& refusal) {
  CloseQuestion(list);
  engine::Node* back = list.GetNode()->GetScene().CreateNode(kQuestion, list.GetNode());
  sw::Fill(back);
  back->AddBehaviour<engine::ImageWidget>()->colour = engine::Colour(0.0f, 0.0f, 0.0f, 0.75f);
  back->AddBehaviour<engine::Button>();  // a tap beside the panel reaches no card below
  back->AddBehaviour<QuestionGoesWithList>();
  engine::Node* panel = back->GetScene().CreateNode("Panel", back);
  sw::Place(panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {460.0f, 290.0f});
  auto* face = panel->AddBehaviour<engine::ImageWidget>();
  face->colour = engine::Colour(0.10f, 0.13f, 0.30f, 0.98f);
  face->sprite = engine::Runtime::Current().Resources().LoadAsset<engine::Sprite>("Sprites/Panel");
  GameMusicUI* owner = &list;
  if (refusal.empty()) {
    engine::TextWidget* question = PanelText(panel, "Question", "Remove \"" + level->songName + "\"?", 32.0f,
                                             {0.0f, 70.0f}, {420.0f, 50.0f}, sw::TitleWhite);
    question->minFontSize = 20.0f;
    PanelText(panel, "Detail", "Its level and its files are deleted.", 22.0f, {0.0f, 18.0f}, {420.0f, 40.0f}, kDetail);
    // REMOVE on the left, away from the card's own button at the cards' right end.
    TintedButton(panel, "ConfirmRemove", "REMOVE", "ButtonMedium", {0.5f, 0.5f}, {-100.0f, -72.0f}, {170.0f, 76.0f},
               kRemoveFace, owner, [owner, level] {
                 const std::string why = owner->removal ? owner->removal->Remove(*level) : "The song cannot be removed here.";
                 if (why.empty()) CloseQuestion(*owner);
                 else ShowPanel(*owner, level, why);
               });
    sw::Button(panel, "KeepSong", "KEEP", "ButtonMedium", {0.5f, 0.5f}, {100.0f, -72.0f}, {170.0f, 76.0f}, owner,
               [owner] { CloseQuestion(*owner); });
  } else {
    PanelText(panel, "Question", "Not removed", 30.0f, {0.0f, 88.0f}, {420.0f, 44.0f}, sw::TitleWhite);
    PanelText(panel, "Detail", Lines(refusal, 40), 20.0f, {0.0f, 16.0f}, {430.0f, 100.0f}, kDetail);
    sw::Button(panel, "CloseQuestion", "OK", "ButtonMedium", {0.5f, 0.5f}, {0.0f, -80.0f}, {170.0f, 76.0f}, owner,
               [owner] { CloseQuestion(*owner); });
  }
}

void Ask(GameMusicUI& list, std::shared_ptr<LevelInfo> level) { ShowPanel(list, level, ""); }

GameMusicUI* ListOf(const MusicCard& card) {
  for (engine::Node* n = card.GetNode()->Parent(); n; n = n->Parent())
    if (auto* list = n->GetBehaviour<GameMusicUI>()) return list;
  return nullptr;
}

}  // namespace

void FitRemoveButton(MusicCard& card) {
  GameMusicUI* list = ListOf(card);
  const bool removable = list && list->removal && card._info && list->removal->Removable(*card._info);
  engine::Node* node = card.GetNode();
  engine::Node* button = node->FindChild(kRemoveButton);
  if (!removable && button) {
    node->GetScene().Destroy(button);
  } else if (removable && !button) {
    TintedButton(node, kRemoveButton, "REMOVE", "ButtonSmall", {1.0f, 0.5f}, {CardLayout::ButtonCentreX, 0.0f},
                 {CardLayout::ButtonWidth, 34.0f}, kRemoveFace, &card, [list, &card] {
                   if (card._info) Ask(*list, card._info);
                 });
  }
  CardLayout::PlaceButtons(*node);
}

void GameMusicUI::OfferRemoval(SongRemoval* offered) {
  removal = offered;
  if (!offered) CloseQuestion(*this);
  if (!content) return;
  for (const auto& child : content->Children())
    if (!child->IsDestroyed())
      if (MusicCard* card = child->GetBehaviour<MusicCard>()) FitRemoveButton(*card);
}
