/*
 * Turns application events and the player's actions into phase changes that hold the runner or let
 * it go on. Pause and focus events set two flags and meet in Changed, while OnFrame reads the
 * actions and runs the count-in. Both paths fetch the runner through ThisRunner first, so a phase
 * left over from an earlier run is dropped before it is acted on.
 */
#include "game/runner/run_pause.h"

#include <cmath>    // the count shown
#include <utility>  // the view kept

#include "engine/app/runtime.h"            // frame time
#include "game/input/input_actions.h"      // the player's pause
#include "game/runner/normal_character.h"  // the run
#include "game/runner/player_manager.h"    // the runner

namespace {
// Null when there is no runner or it is not a NormalCharacter; Running takes null as no run.
NormalCharacter* CurrentRunner() {
  return dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());
}
bool Running(NormalCharacter* runner) { return runner && runner->MoveType == CharacterMoveType::Move; }

// The view of the runtime's pause.
struct RunPauseView {
  RunPause::View show;
};
}  // namespace

void RunPause::RunStarted() {
  phase_ = Phase::Running;
  Show("");
}

void RunPause::SetView(engine::Runtime& runtime, View view) {
  runtime.Slots().Get<RunPauseView>().show = std::move(view);
}

NormalCharacter* RunPause::ThisRunner() {
  NormalCharacter* runner = CurrentRunner();
  if (runner && runner->RunCount() != run_) {
    run_ = runner->RunCount();
    RunStarted();
  }
  return runner;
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
  NormalCharacter* runner = ThisRunner();
  if (!Running(runner)) return;
  // Both flags must clear before the player counts as back: focus regained while still paused
  // changes nothing.
  const bool away = paused_ || unfocused_;
  if (away) {
    // Held and Waiting already hold the runner, so HoldRun is called only when leaving a phase in
    // which it is not yet waiting for the player.
    if (phase_ == Phase::Running || phase_ == Phase::CountIn) runner->HoldRun();
    phase_ = Phase::Held;
    Show("Paused");
  } else if (phase_ == Phase::Held) {
    phase_ = Phase::Waiting;
    Show("Paused");
  }
}

void RunPause::OnFrame() {
  engine::Runtime& runtime = engine::Runtime::Current();
  const InputActions actions = ReadActions(runtime);
  NormalCharacter* runner = ThisRunner();
  // In Held or Waiting PlayerPaused returns false, so a start action given in the same frame is
  // still handled below.
  if (actions.pause.given && PlayerPaused()) return;
  if (phase_ == Phase::Running) return;
  if (!Running(runner)) {  // the run was left while held (a new level chosen, a reset)
    RunStarted();
    return;
  }
  if (phase_ == Phase::Waiting && actions.start.given) {  // RESUME by a key or a pad
    Resume();
    return;
  }
  if (phase_ == Phase::CountIn) {
    countLeft_ -= runtime.Clock().deltaTime;
    if (countLeft_ <= 0) {
      phase_ = Phase::Running;
      Show("");
      runner->GoOn();
      return;
    }
  }
  // Rounded up, so the last step shows 1 and not 0: with 0.9 s left, 0.9 / 0.5 = 1.8 shows 2.
  if (phase_ == Phase::CountIn) Show(std::to_string(static_cast<int>(std::ceil(countLeft_ / CountStepSeconds))));
}

void RunPause::PlayerPause() { PlayerPaused(); }

void RunPause::Resume() {
  if (phase_ != Phase::Waiting || !Running(ThisRunner())) return;
  phase_ = Phase::CountIn;
  countLeft_ = CountFrom * CountStepSeconds;
  Show(std::to_string(CountFrom));
}

bool RunPause::PlayerPaused() {
  NormalCharacter* runner = ThisRunner();
  if (!Running(runner) || phase_ == Phase::Held || phase_ == Phase::Waiting) return false;
  runner->HoldRun();
  phase_ = Phase::Waiting;
  Show("Paused");
  return true;
}

void RunPause::Show(const std::string& text) {
  shown_ = text;
  const RunPauseView* view = engine::Runtime::Current().Slots().Find<RunPauseView>();
  if (view && view->show) view->show(phase_, text);
}
