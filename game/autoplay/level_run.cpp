#include "game/autoplay/level_run.h"

#include <chrono>  // the run's wall-clock time
#include <cstdio>  // the report line

#include "engine/app/runtime.h"                 // frames, input, display
#include "engine/core/value.h"                  // event names
#include "engine/resources/resource_store.h"    // the start scene
#include "engine/scene/node.h"                  // nodes
#include "engine/ui/button.h"                   // the start control
#include "engine/ui/canvas.h"                   // where it is on screen
#include "game/autoplay/autopilot.h"            // steering
#include "game/flow/game_manager.h"             // the load sequence
#include "game/autoplay/run_watch.h"           // counting "GameEnd"
#include "game/framework/savedata/game_data.h" // the current level
#include "game/runner/normal_character.h"       // the runner
#include "game/runner/player_manager.h"         // the runner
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

void Feed(engine::Runtime& runtime, const engine::InputEvent& e) {
  engine::Input& input = runtime.GetInput();
  using K = engine::InputEvent::Kind;
  switch (e.kind) {
    case K::PointerDown: input.SetPointer(true, e.position); break;
    case K::PointerMove: input.MovePointer(e.position); break;
    case K::PointerUp: input.SetPointer(false, input.PointerPosition()); break;
    case K::TouchDown: input.TouchDown(e.touch, e.position); break;
    case K::TouchMove: input.TouchMove(e.touch, e.position); break;
    case K::TouchUp: input.TouchUp(e.touch); break;
    case K::KeyDown: input.SetKey(e.key, true); break;
    case K::KeyUp: input.SetKey(e.key, false); break;
    case K::Pause: runtime.Pause(true); break;
    case K::Resume: runtime.Pause(false); break;
    case K::Blur: runtime.Focus(false); break;
    case K::Focus: runtime.Focus(true); break;
    case K::Quit: break;
  }
}

}  // namespace

std::string LoadStartScene(engine::Runtime& runtime) {
  engine::Node* scene = runtime.Resources().Instantiate("Scenes/Start");
  if (!scene) return "the start scene Scenes/Start could not be loaded (see the RES line above)";
  GameManager* game = runtime.GetScene().FindBehaviour<GameManager>();
  if (!game) return "the start scene has no GameManager";
  return game->loadError;
}

LevelRunReport PlayLevel(engine::Runtime& runtime, const LevelRunOptions& options) {
  LevelRunReport report;
  report.level = options.level;
  report.result = "not started";
  GameManager* game = GameManager::ins();
  const float dt = options.frameTime;
  // One frame so that every screen's first-frame wiring has run.
  runtime.Frame(dt);
  if (GameData::Ins()->Level != options.level) {
    game->SelectLevel(options.level);
    UIManager::ins()->GetUI<StartUI>()->Show();
  }

  auto* runner = dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());
  GameObjectManager* world = GameObjectManager::ins();
  RoadBase* last = world->RoadList->empty() ? nullptr : world->Road(world->RoadList->size() - 1);
  report.songSeconds = last ? last->Data()->time / 1000.0 : 0.0;
  for (std::size_t i = 0; i < world->CubeList->size(); ++i)
    if (CubeBase* c = world->Cube(i); c && c->CubeInfo->type != "dead") ++report.totalPickups;

  // Counts "GameEnd" as the screens receive it.
  RunWatch* watch = runtime.GetScene().CreateNode("RunWatch")->AddBehaviour<RunWatch>();

  // Press and release the start control where it is drawn.
  engine::Button* start = StartControl();
  glm::vec2 at;
  if (!start || !ButtonCentre(runtime, *start, at)) {
    report.result = "not started: the start screen has no start control";
    return report;
  }
  runtime.GetInput().SetPointer(true, at);
  runtime.Frame(dt);
  runtime.GetInput().SetPointer(false, at);
  runtime.Frame(dt);
  if (!runner || runner->MoveType != CharacterMoveType::Move) return report;

  Autopilot pilot;
  if (options.autoplay && options.plan) pilot.Follow(*options.plan);
  else if (options.autoplay) pilot.Plan();
  const double limit = options.maxSeconds > 0 ? options.maxSeconds : report.songSeconds + 60.0;
  std::size_t next = 0;
  GameWinUI* win = UIManager::ins()->GetUI<GameWinUI>();
  GameFailUI* fail = UIManager::ins()->GetUI<GameFailUI>();
  report.result = "timeout";
  const auto loopStart = std::chrono::steady_clock::now();
  // The run started in the frame the start control was released; the runner's first step is
  // the next frame.
  while (report.runSeconds < limit) {
    const int64_t frame = report.frames + 1;
    while (next < options.script.size() && options.script[next].frame <= frame) Feed(runtime, options.script[next++]);
    if (options.autoplay && runner->MoveType == CharacterMoveType::Move)
      pilot.Steer(runtime.GetInput(), *runner, static_cast<float>(report.runSeconds), dt,
                  runtime.GetDisplay().windowSize.x);
    const bool moving = runner->MoveType == CharacterMoveType::Move;
    runtime.Frame(dt);
    ++report.frames;
    if (moving) report.runSeconds += dt;
    if (Shown(win)) {
      report.result = "win";
      break;
    }
    if (Shown(fail)) {
      report.result = "fail";
      break;
    }
  }
  report.loopSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
  runtime.GetInput().SetPointer(false, runtime.GetInput().PointerPosition());
  for (std::size_t i = 0; i < world->CubeList->size(); ++i) {
    CubeBase* c = world->Cube(i);
    if (c && c->CubeInfo->type != "dead" && !c->GetNode()->ShownSelf()) ++report.pickups;
  }
  if (GameUI* ui = UIManager::ins()->GetUI<GameUI>()) report.score = ui->_score;
  report.gameEndEvents = watch->gameEnds;
  return report;
}

std::string FormatReport(const LevelRunReport& r) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "level %d: %s, score %d, pickups %d/%d, run %.3f s (song %.3f s), %lld frames",
                r.level, r.result.c_str(), r.score, r.pickups, r.totalPickups, r.runSeconds, r.songSeconds,
                static_cast<long long>(r.frames));
  return buf;
}
