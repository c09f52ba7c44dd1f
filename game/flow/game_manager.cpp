#include "game/flow/game_manager.h"

#include <string>  // the log line
#include <vector>  // a level's sections

#include "engine/core/errors.h"                    // failures of a level visit
#include "engine/core/log.h"                       // a saved level the listing lost
#include "engine/scene/node.h"                     // the error screen
#include "engine/scene/scene.h"                    // ... going
#include "game/audio/music_manager.h"              // the song and effects
#include "game/audio/music_setting.h"              // settings every run reads
#include "game/data/game_data_manager.h"           // level tables
#include "game/data/level_data.h"                  // how many levels there are
#include "game/flow/shared/content_error.h"        // a setting that does not load
#include "game/flow/shared/game_enums.h"           // success sound
#include "game/framework/savedata/data_manager.h"  // saving
#include "game/framework/savedata/game_data.h"     // the current level
#include "game/platform/platform_util.h"           // device bridge
#include "game/runner/camera_manager.h"            // camera rig
#include "game/runner/character_base.h"            // the runner
#include "game/runner/game_setting.h"              // settings every run reads
#include "game/runner/particle_setting.h"
#include "game/runner/particle_manager.h"          // hit effects
#include "game/runner/player_manager.h"            // the runner
#include "game/runner/run_pause.h"                 // the run's pause, made with the first run
#include "game/track/game_object_manager.h"        // the world
#include "game/track/level_sections.h"             // practice sections
#include "game/track/material_manager.h"           // colour themes
#include "game/track/road_setting.h"               // settings every run reads
#include "game/ui/game_fail_ui.h"                  // screens
#include "game/ui/game_music_ui.h"
#include "game/ui/game_ui.h"
#include "game/ui/game_win_ui.h"
#include "game/ui/level_error_screen.h"
#include "game/ui/run_best.h"                      // a run's result kept among the bests
#include "game/ui/start_ui.h"
#include "game/ui/ui_manager.h"

namespace {
CharacterBase* Runner() { return PlayerManager::ins()->currentCharacter(); }
UIManager& Screens() { return *UIManager::ins(); }

// A save can name a level the listing no longer holds (an imported level removed from the data
// folder's LevelData.csv): the game then starts at level 1 instead of failing at every start.
// The setting assets a run reads (camera poses, track themes and cubes, hit effects, sounds).
// One that does not load stops the load here, naming it (the resource store's line above gives
// the file, position and reason), instead of a crash at the first camera move or pickup.
template <class T>
void RequireSetting() {
  if (!T::ins())
    throw ContentError("Setting/" + Vantro::Singleton::SimpleClassName<T>() + ".json does not load (see the line before)");
}

void RequireSettings() {
  RequireSetting<GameSetting>();
  RequireSetting<RoadSetting>();
  RequireSetting<ParticleSetting>();
  RequireSetting<MusicSetting>();
}

void KeepSavedLevelInListing() {
  const int32_t level = GameData::Ins()->Level;
  const std::size_t levels = GameDataManager::ins()->Get<LevelData>()->levelList.size();
  if (level >= 1 && static_cast<std::size_t>(level) <= levels) return;
  engine::Log::Info("the saved level " + std::to_string(level) + " is not in LevelData.csv (" + std::to_string(levels) +
                    " levels): starting at level 1");
  GameData::Ins()->Level = 1;
}
}  // namespace

void GameManager::OnCreate() {
  try {
    GameLoad();
  } catch (const std::exception& e) {
    // Kept for whoever drives the game (the headless run exits with it, the window shows it).
    loadError = e.what();
    throw;
  }
}

void GameManager::GameLoad() {
  RequireSettings();
  Vantro::SaveData::DataManager::ins()->DataInit();
  GameDataManager::ins()->Init();
  KeepSavedLevelInListing();
  const std::string startFault = BuildStartLevel();
  PlayerManager::ins()->CreateCharacter();
  ParticleManager::ins()->Init();
  CameraManager::ins()->Init();
  MaterialManager::ins()->SetMaterial(0);
  PlatformUtil::getInstance()->init();
  Screens().ReloadUI();
  Screens().GetUI<StartUI>()->Show();
  if (!startFault.empty()) ShowLevelError(startFault, 1);
}

std::string GameManager::BuildStartLevel() {
  try {
    GameObjectManager::ins()->Init();
    return {};
  } catch (const engine::Error& e) {
    // A saved level whose tables went bad (an imported level's, in the data folder; in the
    // browser the player cannot reach those files) would stop every start: the game starts on
    // level 1 instead and says why. Level 1's own fault stops the load.
    if (GameData::Ins()->Level == 1) throw;
    const std::string why = e.what();
    engine::Log::Error("beatskate: " + why + "; starting at level 1");
    GameData::Ins()->Level = 1;
    GameObjectManager::ins()->Init();
    return why;
  }
}

void GameManager::GameStart() {
  MusicManager::ins()->Init(practice_ ? practice_->startSeconds : 0.0);
  RunPause::ins();  // made at the first run's start: it watches the runs from then on
  if (practice_) Runner()->StartMoveFrom(practice_->piece, practice_->startSeconds);
  else Runner()->StartMove();
  Screens().GetUI<StartUI>()->Hide();
  Screens().GetUI<GameUI>()->Show();
}

void GameManager::GameFail() {
  if (!practice_) RecordBestResult(false);  // a practice keeps no best
  Screens().GetUI<GameUI>()->Hide();
  Screens().GetUI<GameFailUI>()->Show();
  MusicManager::ins()->MusicStop(MusicManager::ins()->BGM);
}

void GameManager::GameWin() {
  if (!practice_) RecordBestResult(true);
  Screens().GetUI<GameUI>()->Hide();
  Screens().GetUI<GameWinUI>()->Show();
  MusicManager::ins()->MusicStop(MusicManager::ins()->BGM);
  MusicManager::ins()->MusicPlay(MusicType::Success, false);
}

bool GameManager::ResetLevel() {
  const int32_t from = GameData::Ins()->Level;
  Runner()->StateInit();
  if (!Visit(from, [] { GameObjectManager::ins()->SceneInit(); })) return false;
  CameraManager::ins()->Init();
  MaterialManager::ins()->SetMaterial(0);
  Vantro::SaveData::DataManager::ins()->SaveAll();
  return true;
}

bool GameManager::MoveToLevel(int32_t level) {
  const int32_t from = GameData::Ins()->Level;
  GameObjectManager::ins()->CurrentSceneHide();
  GameData::Ins()->Level = level;
  Runner()->StateInit();
  return Visit(from, [] { GameObjectManager::ins()->EnterLevel(GameData::Ins()->Level); });
}

void GameManager::GameAgain() {
  if (!ResetLevel()) return;
  Screens().GetUI<GameFailUI>()->Hide();
  StartUI* start = Screens().GetUI<StartUI>();
  start->Show();
  if (practice_) start->GameStart();  // the same section again, at once
}

void GameManager::GameRestart() {
  MusicManager::ins()->StopAll();
  Screens().GetUI<GameUI>()->Hide();
  if (!ResetLevel()) return;
  StartUI* start = Screens().GetUI<StartUI>();
  start->Show();
  start->GameStart();  // at once, or once the song is there
}

void GameManager::GameToSongs() {
  MusicManager::ins()->StopAll();
  Screens().GetUI<GameUI>()->Hide();
  if (practice_) return EndPractice();
  if (!ResetLevel()) return;
  Screens().GetUI<StartUI>()->SelectLevel();
}

void GameManager::GameNext() {
  if (practice_) return EndPractice();
  const int32_t from = GameData::Ins()->Level;
  GameObjectManager::ins()->CurrentSceneHide();
  GameData::Ins()->AddLevel();  // 3 wraps to 1, as does anything out of 1..3
  Runner()->StateInit();
  if (!Visit(from, [] { GameObjectManager::ins()->EnterLevel(GameData::Ins()->Level); })) return;
  MaterialManager::ins()->SetMaterial(0);
  Vantro::SaveData::DataManager::ins()->SaveAll();
  Screens().GetUI<GameWinUI>()->Hide();
  Screens().GetUI<StartUI>()->Show();
}

void GameManager::SelectLevel(int32_t level) {
  practice_.reset();  // a card chosen the usual way: the level played is the saved one again
  GameData::Ins()->keptLevel.reset();
  if (!MoveToLevel(level)) return;
  Vantro::SaveData::DataManager::ins()->SaveAll();
}

bool GameManager::Practise(int32_t level, int section) {
  const auto& levels = GameDataManager::ins()->Get<LevelData>()->levelList;
  if (level < 1 || static_cast<std::size_t>(level) > levels.size() || section < 1) return false;
  std::vector<LevelSection> sections;
  try {
    sections = LevelSectionsOf(*levels[static_cast<std::size_t>(level) - 1]);
  } catch (const engine::Error& e) {
    ShowLevelError(e.what(), GameData::Ins()->Level);
    return false;
  }
  if (static_cast<std::size_t>(section) > sections.size()) return false;
  const LevelSection& at = sections[static_cast<std::size_t>(section) - 1];
  const int32_t saved = practice_ ? practice_->savedLevel : GameData::Ins()->Level;
  if (!MoveToLevel(level)) return false;
  practice_ = PracticeRun{level, section, at.piece, at.startMs / 1000.0, saved};
  GameData::Ins()->keptLevel = saved;
  CameraManager::ins()->Init();  // on the runner at the level's start, as after any reset
  Runner()->StandOn(at.piece);   // then both on the section's piece: the start screen shows it
  MaterialManager::ins()->SetMaterial(0);
  Screens().GetUI<StartUI>()->Show();
  return true;
}

void GameManager::EndPractice() {
  if (!practice_) return;
  const int32_t saved = practice_->savedLevel;
  practice_.reset();
  GameData::Ins()->keptLevel.reset();
  Screens().GetUI<GameWinUI>()->Hide();
  Screens().GetUI<GameFailUI>()->Hide();
  if (!MoveToLevel(saved)) return;
  CameraManager::ins()->Init();
  MaterialManager::ins()->SetMaterial(0);
  Screens().GetUI<StartUI>()->SelectLevel();
}

bool GameManager::Visit(int32_t from, const std::function<void()>& visit) {
  try {
    visit();
    return true;
  } catch (const engine::Error& e) {
    ComeBack(from, e.what());
    return false;
  }
}

void GameManager::ComeBack(int32_t from, const std::string& why) {
  engine::Log::Error("beatskate: " + why);
  // The world builder left everything as it stood; the level the game was on shows again,
  // reset, with the rows it was bound to.
  GameData::Ins()->Level = from;
  Runner()->StateInit();
  GameObjectManager::ins()->ReturnToLevel(from);
  MaterialManager::ins()->SetMaterial(0);
  Screens().GetUI<GameWinUI>()->Hide();
  Screens().GetUI<GameFailUI>()->Hide();
  Screens().GetUI<GameMusicUI>()->Hide();
  ShowLevelError(why, from);
}

void GameManager::ShowLevelError(const std::string& why, int32_t backTo) {
  levelError = why;
  Screens().GetUI<StartUI>()->Hide();
  if (engine::Node* old = errorScreen_.Get()) GetScene().Destroy(old);
  errorScreen_ = engine::Ref<engine::Node>(LevelErrorScreen::Show(why, backTo, [this] { CloseLevelError(); }));
}

void GameManager::CloseLevelError() {
  if (engine::Node* screen = errorScreen_.Get()) GetScene().Destroy(screen);
  errorScreen_ = {};
  levelError.clear();
  Screens().GetUI<StartUI>()->Show();
}

void GameManager::OnPause(bool paused) {
  if (!paused) Vantro::SaveData::DataManager::ins()->SaveAll();
}

void GameManager::OnFocus(bool focused) {
  if (!focused) Vantro::SaveData::DataManager::ins()->SaveAll();
}

void GameManager::OnQuit() { Vantro::SaveData::DataManager::ins()->SaveAll(); }
