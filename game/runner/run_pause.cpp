#include "game/runner/run_pause.h"

#include <cmath>  // the count shown

#include "engine/app/runtime.h"            // frame time
#include "engine/scene/node.h"             // the overlay node
#include "engine/scene/scene.h"            // making it
#include "engine/ui/text_widget.h"         // the overlay text
#include "engine/ui/ui_rect.h"             // where it sits
#include "game/input/input_actions.h"      // a tap, the player's pause
#include "game/runner/normal_character.h"  // the run
#include "game/runner/player_manager.h"    // the runner
#include "game/ui/game_ui.h"               // the screen shown over
#include "game/ui/ui_manager.h"            // screens

namespace {
NormalCharacter* CurrentRunner() {
  return dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());
}
bool Running(NormalCharacter* runner) { return runner && runner->MoveType == CharacterMoveType::Move; }
}  // namespace

void RunPause::RunStarted() {
  phase_ = Phase::Running;
  Show("");
}

void RunPause::OnPause(bool paused) {
  paused_ = paused;
  Changed();
}

void RunPause::OnFocus(bool focused) {
  unfocused_ = !focused;
  Changed();
}

void RunPause::Changed() {
  NormalCharacter* runner = CurrentRunner();
  if (!Running(runner)) return;
  const bool away = paused_ || unfocused_;
  if (away) {
    if (phase_ == Phase::Running || phase_ == Phase::CountIn) runner->HoldRun();
    phase_ = Phase::Held;
    Show("Paused");
  } else if (phase_ == Phase::Held) {
    phase_ = Phase::Waiting;
    Show("Paused\nTap to resume");
  }
}

void RunPause::OnFrame() {
  engine::Runtime& runtime = engine::Runtime::Current();
  const InputActions actions = ReadActions(runtime);
  if (actions.pause.given && PlayerPaused()) return;
  if (phase_ == Phase::Running) return;
  NormalCharacter* runner = CurrentRunner();
  if (!Running(runner)) {  // the run was left while held (a new level chosen, a reset)
    RunStarted();
    return;
  }
  if (phase_ == Phase::Waiting && actions.confirm.given) {
    phase_ = Phase::CountIn;
    countLeft_ = CountFrom * CountStepSeconds;
  } else if (phase_ == Phase::CountIn) {
    countLeft_ -= runtime.Clock().deltaTime;
    if (countLeft_ <= 0) {
      phase_ = Phase::Running;
      Show("");
      runner->GoOn();
      return;
    }
  }
  if (phase_ == Phase::CountIn) Show(std::to_string(static_cast<int>(std::ceil(countLeft_ / CountStepSeconds))));
}

bool RunPause::PlayerPaused() {
  NormalCharacter* runner = CurrentRunner();
  if (!Running(runner) || phase_ == Phase::Held || phase_ == Phase::Waiting) return false;
  runner->HoldRun();
  phase_ = Phase::Waiting;
  Show("Paused\nTap to resume");
  return true;
}

void RunPause::Show(const std::string& text) {
  shown_ = text;
  engine::TextWidget* widget = text_.Get();
  if (!widget && !text.empty()) {
    GameUI* screen = UIManager::ins()->GetUI<GameUI>();
    if (!screen) return;
    engine::Node* node = GetScene().CreateNode("RunPauseText", screen->GetNode());
    auto* rect = node->AddBehaviour<engine::UiRect>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->size = {0.0f, 0.0f};
    widget = node->AddBehaviour<engine::TextWidget>();
    widget->fontSize = 64.0f;
    widget->colour = engine::Colour(1.0f, 1.0f, 1.0f, 1.0f);
    text_ = engine::Ref<engine::TextWidget>(widget);
  }
  if (!widget) return;
  widget->text = text;
  widget->GetNode()->SetShown(!text.empty());
}
