#include "game/autoplay/level_driver.h"

#include <optional>  // the pause's Resume, if shown
#include <string>    // a section that is not there
#include <utility>   // moving the options

#include "engine/app/runtime.h"                 // input, display, the scene
#include "engine/core/log.h"                    // a section the level does not have
#include "engine/scene/node.h"                  // shown screens
#include "engine/ui/button.h"                   // the start control
#include "engine/ui/canvas.h"                   // where it is on screen
#include "game/autoplay/run_watch.h"            // counting "GameEnd"
#include "game/autoplay/screen_button.h"        // the pause's Resume
#include "game/flow/game_manager.h"             // choosing the level
#include "game/framework/savedata/game_data.h"  // the current level
#include "game/runner/normal_character.h"       // the runner
#include "game/runner/player_manager.h"         // the runner
#include "game/runner/run_pause.h"              // a held run waiting for a tap
#include "game/track/cube_base.h"               // pickups
#include "game/track/game_object_manager.h"     // the level
#include "game/track/road_base.h"               // the last piece
#include "game/ui/game_fail_ui.h"               // end screens
#include "game/ui/game_ui.h"                    // the score
#include "game/ui/game_win_ui.h"
#include "game/ui/start_ui.h"                   // the start screen
#include "game/ui/ui_manager.h"                 // screens

namespace {

bool Shown(engine::Behaviour* b) { return b && b->GetNode()->ShownInHierarchy(); }

NormalCharacter* DrivenRunner() {
  PlayerManager* players = PlayerManager::ins();
  return players ? dynamic_cast<NormalCharacter*>(players->currentCharacter()) : nullptr;
}

// The start screen's button bound to "StartUI.GameStart", or none.
engine::Button* StartControl() {
  StartUI* start = UIManager::ins()->GetUI<StartUI>();
  if (!start) return nullptr;
  for (engine::Button* b : start->GetNode()->GetBehavioursInChildren<engine::Button>())
    if (b->clickCall == "StartUI.GameStart") return b;
  return nullptr;
}

// Where a button sits on screen, in window coordinates.
bool ButtonCentre(engine::Runtime& runtime, engine::Button& button, glm::vec2& out) {
  engine::Canvas* canvas = button.GetNode()->GetBehaviourInParent<engine::Canvas>();
  if (!canvas) return false;
  const engine::Display& display = runtime.GetDisplay();
  engine::UiBox box = canvas->ScreenBox(display, *button.GetNode());
  if (box.Size().x <= 0 || box.Size().y <= 0) return false;
  const glm::vec2 centre = (box.min + box.max) * 0.5f;
  out = centre / display.PixelRatio();
  return true;
}

int CountPickups(bool collectedOnly) {
  GameObjectManager* world = GameObjectManager::ins();
  int n = 0;
  for (std::size_t i = 0; i < world->CubeList->size(); ++i) {
    CubeBase* c = world->Cube(i);
    if (c && c->CubeInfo->type != "dead" && (!collectedOnly || !c->GetNode()->ShownSelf())) ++n;
  }
  return n;
}

}  // namespace

LevelDriver::LevelDriver(LevelRunOptions options) : options_(std::move(options)) {
  report_.level = options_.level;
  report_.section = options_.section;
  report_.result = "not started";
}

void LevelDriver::BeforeFrame(engine::Runtime& runtime, float dt) {
  switch (phase_) {
    case Phase::Wiring: return;
    case Phase::Press: Start(runtime); return;
    case Phase::Release: runtime.GetInput().SetPointer(false, runtime.GetInput().PointerPosition()); return;
    case Phase::Running:
    case Phase::Done: break;
  }
  // The script goes on after the run's end, so it can press the end screen's button.
  ++scriptFrame_;
  while (nextEvent_ < options_.script.size() && options_.script[nextEvent_].frame <= scriptFrame_) {
    const engine::InputEvent& e = options_.script[nextEvent_++];
    if (e.kind == engine::InputEvent::Kind::Quit) quit_ = true;
    else engine::ApplyInputEvent(runtime, e);
  }
  if (phase_ == Phase::Done) return;
  NormalCharacter* runner = DrivenRunner();
  moving_ = runner && runner->MoveType == CharacterMoveType::Move;
  if (!options_.autoplay || !moving_) return;
  const float width = runtime.GetDisplay().windowSize.x;
  if (RunPause::ins()->CurrentPhase() == RunPause::Phase::Waiting) {
    const std::optional<glm::vec2> resume = ShownButtonCentre(runtime, "Resume");
    pilot_.Tap(runtime.GetInput(), resume ? *resume : glm::vec2(width * 0.5f, 0.0f));
  } else {
    pilot_.Steer(runtime.GetInput(), *runner, static_cast<float>(report_.runSeconds), dt, width);
  }
}

void LevelDriver::Start(engine::Runtime& runtime) {
  GameManager* game = GameManager::ins();
  if (options_.section > 0) {
    if (!game->Practise(options_.level, options_.section)) {
      report_.error = !game->levelError.empty() ? game->levelError
                                                : "level " + std::to_string(options_.level) + " has no section " +
                                                      std::to_string(options_.section);
      if (game->levelError.empty()) engine::Log::Error("beatskate: " + report_.error);
      Finish(runtime, "error");
      return;
    }
    // The run's time is the song's: it starts at the section.
    report_.startSeconds = report_.runSeconds = game->Practice()->startSeconds;
  } else if (GameData::Ins()->Level != options_.level) {
    game->SelectLevel(options_.level);
    if (!game->levelError.empty()) {
      // The level could not be entered: the game went back and shows why.
      report_.error = game->levelError;
      Finish(runtime, "error");
      return;
    }
    UIManager::ins()->GetUI<StartUI>()->Show();
  }
  GameObjectManager* world = GameObjectManager::ins();
  RoadBase* last = world->RoadList->empty() ? nullptr : world->Road(world->RoadList->size() - 1);
  report_.songSeconds = last ? last->Data()->time / 1000.0 : 0.0;
  report_.totalPickups = CountPickups(false);
  // Counts "GameEnd" as the screens receive it.
  watch_ = runtime.GetScene().CreateNode("RunWatch")->AddBehaviour<RunWatch>();

  // Press the start control where it is drawn; the release comes before the next frame.
  engine::Button* start = StartControl();
  glm::vec2 at;
  if (!start || !ButtonCentre(runtime, *start, at)) {
    Finish(runtime, "not started: the start screen has no start control");
    return;
  }
  runtime.GetInput().SetPointer(true, at);
}

void LevelDriver::AfterFrame(engine::Runtime& runtime, float dt) {
  switch (phase_) {
    case Phase::Wiring: phase_ = Phase::Press; return;
    case Phase::Press: phase_ = Phase::Release; return;
    case Phase::Release: {
      NormalCharacter* runner = DrivenRunner();
      if (!runner || runner->MoveType != CharacterMoveType::Move) {
        Finish(runtime, "not started");
        return;
      }
      if (options_.autoplay && options_.plan) pilot_.Follow(*options_.plan);
      else if (options_.autoplay) pilot_.Plan();
      limit_ = options_.maxSeconds > 0 ? options_.maxSeconds : report_.songSeconds - report_.startSeconds + 60.0;
      report_.result = "timeout";
      loopStart_ = std::chrono::steady_clock::now();
      phase_ = Phase::Running;
      return;
    }
    case Phase::Done:
      ++framesSinceEnd_;
      return;
    case Phase::Running: break;
  }
  ++report_.frames;
  // A held run does not go on: its seconds are the ones the runner stepped through. The time
  // limit counts every frame, so a run held for good still ends.
  NormalCharacter* runner = DrivenRunner();
  if (moving_ && !(runner && runner->songClock.Held())) report_.runSeconds += dt;
  frameSeconds_ += dt;
  if (Shown(UIManager::ins()->GetUI<GameWinUI>())) Finish(runtime, "win");
  else if (Shown(UIManager::ins()->GetUI<GameFailUI>())) Finish(runtime, "fail");
  else if (quit_) Finish(runtime, "quit");
  else if (frameSeconds_ >= limit_) Finish(runtime, "timeout");
}

void LevelDriver::Finish(engine::Runtime& runtime, const char* result) {
  const bool ran = phase_ == Phase::Running;
  report_.result = result;
  phase_ = Phase::Done;
  if (!ran) return;
  // The finger comes off at the end of the run, so the end screen's button sees a fresh press.
  runtime.GetInput().SetPointer(false, runtime.GetInput().PointerPosition());
  report_.loopSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart_).count();
  report_.pickups = CountPickups(true);
  if (GameUI* ui = UIManager::ins()->GetUI<GameUI>()) report_.score = ui->_score;
  if (NormalCharacter* runner = DrivenRunner()) report_.sway = runner->aniStep;
  if (RunWatch* w = watch_.Get()) report_.gameEndEvents = w->gameEnds;
  framesSinceEnd_ = 1;
}

LevelRunReport LevelDriver::Report() const { return report_; }
