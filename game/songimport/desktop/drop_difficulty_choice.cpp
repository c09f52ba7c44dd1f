#include "game/songimport/desktop/drop_difficulty_choice.h"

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
#include "game/input/input_actions.h"         // back cancels
#include "game/ui/screen_widgets.h"           // the game's button faces
#include "game/ui/ui_manager.h"               // the game's interface canvas

namespace {

namespace sw = ScreenWidgets;
using songimport::SongDifficulty;

engine::Node* Backdrop(engine::Node* parent, const char* name) {
  engine::Node* node = parent->GetScene().CreateNode(name, parent);
  sw::Fill(node);
  return node;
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
  engine::Node* back = Backdrop(host, "DropChoice");
  back->AddBehaviour<engine::ImageWidget>()->colour = engine::Colour(0.0f, 0.0f, 0.0f, 0.75f);
  back->AddBehaviour<engine::Button>();  // a tap beside the panel does nothing
  panel_ = engine::Ref<engine::Node>(own ? own : back);
  engine::Node* panel = scene.CreateNode("Panel", back);
  sw::Place(panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 300.0f});
  auto* face = panel->AddBehaviour<engine::ImageWidget>();
  face->colour = engine::Colour(0.10f, 0.13f, 0.30f, 0.98f);
  face->sprite = runtime.Resources().LoadAsset<engine::Sprite>("Sprites/Panel");
  engine::TextWidget* title =
      sw::Text(panel, "Title", "Add " + fileName + " at", 30.0f, {0.5f, 0.5f}, {0.0f, 96.0f}, {480.0f, 44.0f});
  title->colour = sw::TitleWhite;
  title->minFontSize = 18.0f;
  const SongDifficulty last = Last(runtime);
  const SongDifficulty all[] = {SongDifficulty::Easy, SongDifficulty::Normal, SongDifficulty::Hard};
  const char* names[] = {"DropEasy", "DropNormal", "DropHard"};
  for (int i = 0; i < 3; ++i) {
    const SongDifficulty d = all[i];
    engine::Node* button = sw::Button(panel, names[i], songimport::DifficultyTitle(d), "ButtonMedium", {0.5f, 0.5f},
                                      {-160.0f + 160.0f * i, 10.0f}, {150.0f, 68.0f}, back, [this, d] { Answered(d); });
    // The last choice in the start button's gold.
    if (d == last) button->GetBehaviour<engine::ImageWidget>()->colour = sw::ButtonYellow;
  }
  sw::Button(panel, "DropCancel", "CANCEL", "ButtonMedium", {0.5f, 0.5f}, {0.0f, -92.0f}, {150.0f, 60.0f}, back,
             [this] { Answered(std::nullopt); });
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
