#include "game/flow/game_manager.h"

#include <string>  // the log line

#include "engine/core/log.h"                          // a saved level the listing lost
#include "game/audio/music_manager.h"                 // the song and effects
#include "game/data/game_data_manager.h"              // level tables
#include "game/data/level_data.h"                     // how many levels there are
#include "game/flow/content_error.h"                  // a level that cannot be built
#include "game/flow/game_enums.h"                     // success sound
#include "game/framework/savedata/data_manager.h"     // saving
#include "game/framework/savedata/game_data.h"        // the current level
#include "game/platform/platform_util.h"              // device bridge
#include "game/runner/camera_manager.h"               // camera rig
#include "game/runner/character_base.h"               // the runner
#include "game/runner/particle_manager.h"             // hit effects
#include "game/runner/player_manager.h"               // the runner
#include "game/track/game_object_manager.h"           // the world
#include "game/track/material_manager.h"              // colour themes
#include "game/ui/game_fail_ui.h"                     // screens
#include "game/ui/game_ui.h"
#include "game/ui/game_win_ui.h"
#include "game/ui/start_ui.h"
#include "game/ui/ui_manager.h"

namespace {
CharacterBase* Runner() { return PlayerManager::ins()->currentCharacter(); }
UIManager& Screens() { return *UIManager::ins(); }

// The world builder's EnterLevel. A level is built on its first visit, so a damaged table of its
// own shows only then: why is kept in `error` for whoever drives the game (the window shows it).
void EnterLevel(int32_t level, std::string& error) {
  try {
    GameObjectManager::ins()->EnterLevel(level);
  } catch (const ContentError& e) {
    error = e.what();
    throw;
  }
}
// A save can name a level the listing no longer holds (an imported level removed from the data
// folder's LevelData.csv): the game then starts at level 1 instead of failing at every start.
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
  Vantro::SaveData::DataManager::ins()->DataInit();
  GameDataManager::ins()->Init();
  KeepSavedLevelInListing();
  GameObjectManager::ins()->Init();
  PlayerManager::ins()->CreateCharacter();
  ParticleManager::ins()->Init();
  CameraManager::ins()->Init();
  MaterialManager::ins()->SetMaterial(0);
  PlatformUtil::getInstance()->init();
  Screens().ReloadUI();
  Screens().GetUI<StartUI>()->Show();
}

void GameManager::GameStart() {
  MusicManager::ins()->Init();
  Runner()->StartMove();
  Screens().GetUI<StartUI>()->Hide();
  Screens().GetUI<GameUI>()->Show();
}

void GameManager::GameFail() {
  Screens().GetUI<GameUI>()->Hide();
  Screens().GetUI<GameFailUI>()->Show();
  MusicManager::ins()->MusicStop(MusicManager::ins()->BGM);
}

void GameManager::GameWin() {
  Screens().GetUI<GameUI>()->Hide();
  Screens().GetUI<GameWinUI>()->Show();
  MusicManager::ins()->MusicStop(MusicManager::ins()->BGM);
  MusicManager::ins()->MusicPlay(MusicType::Success, false);
}

void GameManager::GameAgain() {
  Runner()->StateInit();
  GameObjectManager::ins()->SceneInit();
  CameraManager::ins()->Init();
  MaterialManager::ins()->SetMaterial(0);
  Vantro::SaveData::DataManager::ins()->SaveAll();
  Screens().GetUI<GameFailUI>()->Hide();
  Screens().GetUI<StartUI>()->Show();
}

void GameManager::GameNext() {
  GameObjectManager::ins()->CurrentSceneHide();
  GameData::Ins()->AddLevel();  // 3 wraps to 1, as does anything out of 1..3
  Runner()->StateInit();
  EnterLevel(GameData::Ins()->Level, loadError);
  MaterialManager::ins()->SetMaterial(0);
  Vantro::SaveData::DataManager::ins()->SaveAll();
  Screens().GetUI<GameWinUI>()->Hide();
  Screens().GetUI<StartUI>()->Show();
}

void GameManager::SelectLevel(int32_t level) {
  GameObjectManager::ins()->CurrentSceneHide();
  GameData::Ins()->Level = level;
  Runner()->StateInit();
  EnterLevel(GameData::Ins()->Level, loadError);
  Vantro::SaveData::DataManager::ins()->SaveAll();
}

void GameManager::OnPause(bool paused) {
  if (!paused) Vantro::SaveData::DataManager::ins()->SaveAll();
}

void GameManager::OnFocus(bool focused) {
  if (!focused) Vantro::SaveData::DataManager::ins()->SaveAll();
}

void GameManager::OnQuit() { Vantro::SaveData::DataManager::ins()->SaveAll(); }
