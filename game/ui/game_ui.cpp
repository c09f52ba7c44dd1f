#include "game/ui/game_ui.h"

#include <cstdio>  // number text
#include <string>  // texts

#include "engine/anim/anim_controller.h"                  // the cue
#include "engine/app/runtime.h"                    // frame time
#include "engine/core/object.h"                    // the screen, kept by reference by the pause
#include "engine/scene/node.h"                     // icons, the pulsed node
#include "engine/scene/scene.h"                    // its tweens
#include "engine/tween/tweens.h"                   // the score pulse
#include "engine/ui/image_widget.h"                // bar and icons
#include "engine/ui/text_widget.h"                 // texts
#include "engine/ui/button.h"                      // the pause button and menu
#include "game/flow/game_manager.h"                // the pause menu's Restart and Songs
#include "game/framework/savedata/game_data.h"     // the level number
#include "game/runner/normal_character.h"          // the run's clock
#include "game/runner/player_manager.h"            // the runner
#include "game/runner/run_pause.h"                 // the pause shown over the screen
#include "game/track/game_object_manager.h"        // the run's length
#include "game/track/cube_base.h"                  // pickups passed
#include "game/track/road_base.h"                  // the last piece

namespace {
void ShowIcon(engine::ImageWidget* icon, bool shown) {
  if (icon) icon->GetNode()->SetShown(shown);
}

// A 32-bit float as the general number format writes it: up to 7 significant digits, an
// exponent ("1E+07") only where the number needs one.
std::string GeneralNumber(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
  std::string s = buf;
  const std::size_t e = s.find('E');
  if (e != std::string::npos) {
    // %G gives "E+07"; keep at least two exponent digits, as that format does.
    std::string mantissa = s.substr(0, e), exponent = s.substr(e + 2);
    while (exponent.size() < 2) exponent = "0" + exponent;
    s = mantissa + "E" + s[e + 1] + exponent;
  }
  return s;
}
}  // namespace

void GameUI::Init() {
  engine::Ref<GameUI> self(this);
  RunPause::SetView(engine::Runtime::Current(), [self](RunPause::Phase phase, const std::string& text) {
    if (GameUI* screen = self.Get()) screen->ShowPause(phase, text);
  });
  if (PauseButton) PauseButton->AddClickListener(this, [] { RunPause::ins()->PlayerPause(); });
  if (Resume) Resume->AddClickListener(this, [] { RunPause::ins()->Resume(); });
  if (Restart) Restart->AddClickListener(this, [] { GameManager::ins()->GameRestart(); });
  if (Songs) Songs->AddClickListener(this, [] { GameManager::ins()->GameToSongs(); });
  ShowPause(RunPause::Phase::Running, "");
}

void GameUI::ShowPause(RunPause::Phase phase, const std::string& text) {
  const bool running = phase == RunPause::Phase::Running;
  // The menu while the run waits for the player (and while away, for the moment they are back).
  const bool menu = phase == RunPause::Phase::Held || phase == RunPause::Phase::Waiting;
  if (PauseDim) PauseDim->GetNode()->SetShown(!running);
  if (PauseText) PauseText->text = text;
  for (engine::Button* button : {Resume, Restart, Songs})
    if (button) button->GetNode()->SetShown(menu);
  if (PauseButton) PauseButton->GetNode()->SetShown(running);
}

void GameUI::Show() {
  UIBase::Show();
  GameObjectManager* world = GameObjectManager::ins();
  RoadBase* last = world->RoadList->empty() ? nullptr : world->Road(world->RoadList->size() - 1);
  _allTime = last ? last->Data()->time : 0.0f;
  _score = 0;
  _passTime = 0.0f;
  _streak.Reset();
  if (Streak) Streak->text.clear();
  ShowPause(RunPause::Phase::Running, "");  // a new run is not held
  MusicIconInit();
  if (level) level->text = "Level " + std::to_string(GameData::Ins()->Level);
}

void GameUI::MusicIconInit() {
  ShowIcon(MusicIcon1, false);
  ShowIcon(MusicIcon2, false);
  ShowIcon(MusicIcon3, false);
}

void GameUI::OnFirstFrame() { _ani = GetNode()->GetBehaviour<engine::AnimController>(); }

void GameUI::OnFrame() {
  // During a run the clock is the run's own (it waits for the song and holds while paused).
  const auto* runner = dynamic_cast<const NormalCharacter*>(PlayerManager::ins()->currentCharacter());
  if (runner && runner->MoveType == CharacterMoveType::Move)
    _passTime = static_cast<float>(runner->songClock.Time());
  else
    _passTime += engine::Runtime::Current().Clock().deltaTime;
  float fill = 1.0f;
  if (Progress) {
    // A level whose last piece starts at 0 fills the bar at once.
    Progress->SetFillAmount(_allTime > 0.0f ? _passTime * 1000.0f / _allTime : 1.0f);
    fill = Progress->FillAmount();
  }
  if (fill >= 0.0f) ShowIcon(MusicIcon1, true);
  if (fill >= 0.5f) ShowIcon(MusicIcon2, true);
  if (fill >= 1.0f) ShowIcon(MusicIcon3, true);
  if (GameTime) GameTime->text = GeneralNumber(_passTime * 1000.0f);
  if (runner && runner->MoveType == CharacterMoveType::Move) {
    GameObjectManager* world = GameObjectManager::ins();
    _streak.Pass(_passTime * 1000.0f, world->CubeList->size(), [world](std::size_t i) {
      PickupStreak::Cube cube;
      if (const CubeBase* c = world->Cube(i)) {
        cube.timeMs = c->CubeInfo->time;
        cube.pickup = c->CubeInfo->type != "dead";
        cube.stillThere = c->GetNode()->ShownSelf();
      }
      return cube;
    });
  }
}

void GameUI::GetPrefect() {
  _streak.Collected();
  if (Streak) Streak->text = _streak.Count() >= 2 ? "x" + std::to_string(_streak.Count()) : std::string();
  if (_ani) _ani->Play("Get", 0, 0.0f);
}

void GameUI::Crash() {
  // The crash says whether it flashes (not under the player's reduced motion).
  const auto* runner = dynamic_cast<const NormalCharacter*>(PlayerManager::ins()->currentCharacter());
  if (runner && !runner->crash.Flashes()) return;
  if (_ani) _ani->Play("Crash", 1, 0.0f);
}

void GameUI::AddScore() {
  _score += 50;
  if (!Score) return;
  Score->text = std::to_string(_score);
  engine::Node& node = *Score->GetNode();
  auto& tweens = node.GetScene().System<engine::Tweens>();
  _sequence = tweens.NewSequence();
  _sequence->Append(tweens.Scale(node, glm::vec3(1.2f), 0.1f)).Append(tweens.Scale(node, glm::vec3(1.0f), 0.1f));
}

void GameUI::GameEnd() {
  if (Prefect) Prefect->GetNode()->SetShown(false);
}
