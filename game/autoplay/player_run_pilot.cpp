#include "game/autoplay/player_run_pilot.h"

#include <optional>  // the pause's Resume, if shown

#include "engine/app/runtime.h"             // the pointer, the window's width
#include "engine/input/input.h"             // the pointer
#include "game/autoplay/screen_button.h"    // the pause's Resume
#include "game/autoplay/state_report.h"     // the track time
#include "game/flow/shared/game_enums.h"    // the runner's state
#include "game/runner/normal_character.h"   // the runner
#include "game/runner/player_manager.h"     // the runner
#include "game/runner/run_pause.h"          // a paused run waiting for a tap

void PlayerRunPilot::BeforeFrame(engine::Runtime& runtime, float dt) {
  PlayerManager* players = PlayerManager::ins();
  auto* runner = players ? dynamic_cast<NormalCharacter*>(players->currentCharacter()) : nullptr;
  engine::Input& input = runtime.GetInput();
  if (!runner || runner->MoveType != CharacterMoveType::Move) {
    if (steering_) input.SetPointer(false, input.PointerPosition());
    steering_ = false;
    return;
  }
  if (!steering_) {
    pilot_.Plan();
    steering_ = true;
  }
  const float width = runtime.GetDisplay().windowSize.x;
  if (RunPause::ins()->CurrentPhase() == RunPause::Phase::Waiting) {
    const std::optional<glm::vec2> resume = ShownButtonCentre(runtime, "Resume");
    pilot_.Tap(input, resume ? *resume : glm::vec2(width * 0.5f, 0.0f));
  } else {
    pilot_.Steer(input, *runner, static_cast<float>(ReadStateReport(0).runSeconds), dt, width);
  }
}
