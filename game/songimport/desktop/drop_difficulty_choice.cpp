#include "game/songimport/desktop/drop_difficulty_choice.h"

#include <functional>  // button calls

#include <glm/vec2.hpp>  // layout numbers

#include "engine/app/runtime.h"               // preferences, the scene
#include "engine/core/colour.h"               // faces
#include "engine/prefs/pref_store.h"          // the last choice
#include "engine/resources/resource_store.h"  // the button faces
#include "engine/scene/node.h"                // the panel's nodes
#include "engine/scene/scene.h"               // making them
#include "engine/ui/button.h"                 // choices
#include "engine/ui/canvas.h"                 // a canvas of its own where the game has none
#include "engine/ui/image_widget.h"           // faces
#include "engine/ui/sprite.h"                 // ... drawn by the content tools
#include "engine/ui/text_widget.h"            // labels
#include "engine/ui/ui_rect.h"                // layout
#include "game/input/input_actions.h"         // back cancels
#include "game/ui/ui_manager.h"               // the game's interface canvas

namespace {

using songimport::SongDifficulty;

const engine::Colour kFace(0.5f, 0.85f, 1.0f, 1.0f);       // the game's blue buttons
const engine::Colour kLastFace(1.0f, 0.82f, 0.23f, 1.0f);  // the start button's gold: the last choice
const engine::Colour kLabel(0.06f, 0.08f, 0.16f, 1.0f);

engine::Node* Placed(engine::Node* parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                     glm::vec2 position, glm::vec2 size) {
  engine::Node* node = parent->GetScene().CreateNode(name, parent);
  auto* rect = node->AddBehaviour<engine::UiRect>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->anchoredPosition = position;
  rect->size = size;
  return node;
}

engine::TextWidget* Words(engine::Node* node, const std::string& text, float fontSize, engine::Colour colour) {
  auto* widget = node->AddBehaviour<engine::TextWidget>();
  widget->text = text;
  widget->fontSize = fontSize;
  widget->colour = colour;
  return widget;
}

void FaceButton(engine::Node* parent, const char* name, const char* label, glm::vec2 position, glm::vec2 size,
                engine::Colour colour, std::function<void()> call) {
  engine::Node* node = Placed(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  auto* face = node->AddBehaviour<engine::ImageWidget>();
  face->colour = colour;
  face->sprite = engine::Runtime::Current().Resources().LoadAsset<engine::Sprite>("Sprites/ButtonMedium");
  node->AddBehaviour<engine::Button>()->AddClickListener(std::move(call));
  Words(Placed(node, "Label", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), label, size.y * 0.42f, kLabel);
}

}  // namespace

DropDifficultyChoice::~DropDifficultyChoice() { Close(); }

SongDifficulty DropDifficultyChoice::Last(engine::Runtime& runtime) {
  return songimport::DifficultyFromWord(runtime.Prefs().GetString(kPreference)).value_or(SongDifficulty::Normal);
}

void DropDifficultyChoice::Ask(engine::Runtime& runtime, const std::string& fileName) {
  Close();
  asking_ = true;
  answer_ = {};
  engine::Scene& scene = runtime.GetScene();
  // Over the game's screens, as the last child of its interface canvas, so that the backdrop
  // takes the taps meant for what lies below; a canvas of its own where there is none.
  engine::Node* host = UIManager::IfMade() ? UIManager::IfMade()->GetNode() : nullptr;
  engine::Node* own = nullptr;
  if (!host) {
    own = host = scene.CreateNode("DropChoiceCanvas");
    host->AddBehaviour<engine::Canvas>();
  }
  engine::Node* back = Placed(host, "DropChoice", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  back->AddBehaviour<engine::ImageWidget>()->colour = engine::Colour(0.0f, 0.0f, 0.0f, 0.75f);
  back->AddBehaviour<engine::Button>();  // a tap beside the panel does nothing
  panel_ = engine::Ref<engine::Node>(own ? own : back);
  engine::Node* panel = Placed(back, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 300.0f});
  auto* face = panel->AddBehaviour<engine::ImageWidget>();
  face->colour = engine::Colour(0.10f, 0.13f, 0.30f, 0.98f);
  face->sprite = runtime.Resources().LoadAsset<engine::Sprite>("Sprites/Panel");
  auto* title = Words(Placed(panel, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 96.0f}, {480.0f, 44.0f}),
                      "Add " + fileName + " at", 30.0f, engine::Colour(1.0f, 0.96f, 0.82f, 1.0f));
  title->minFontSize = 18.0f;
  const SongDifficulty last = Last(runtime);
  const SongDifficulty all[] = {SongDifficulty::Easy, SongDifficulty::Normal, SongDifficulty::Hard};
  const char* names[] = {"DropEasy", "DropNormal", "DropHard"};
  for (int i = 0; i < 3; ++i) {
    const SongDifficulty d = all[i];
    FaceButton(panel, names[i], songimport::DifficultyTitle(d), {-160.0f + 160.0f * i, 10.0f}, {150.0f, 68.0f},
               d == last ? kLastFace : kFace, [this, d] { Answered(d); });
  }
  FaceButton(panel, "DropCancel", "CANCEL", {0.0f, -92.0f}, {150.0f, 60.0f}, kFace, [this] { Answered(std::nullopt); });
}

void DropDifficultyChoice::Answered(std::optional<SongDifficulty> difficulty) {
  if (!asking_) return;
  if (difficulty) engine::Runtime::Current().Prefs().SetString(kPreference, songimport::DifficultyWord(*difficulty));
  answer_.given = true;
  answer_.difficulty = difficulty;
  Close();
}

DropDifficultyChoice::Answer DropDifficultyChoice::Take(engine::Runtime& runtime) {
  if (asking_ && ReadActions(runtime).back.given) Answered(std::nullopt);
  const Answer out = answer_;
  answer_ = {};
  return out;
}

void DropDifficultyChoice::Close() {
  asking_ = false;
  if (engine::Node* panel = panel_.Get()) panel->GetScene().Destroy(panel);
  panel_ = {};
}
