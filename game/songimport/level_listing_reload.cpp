#include "game/songimport/level_listing_reload.h"

#include <string>   // song paths
#include <utility>  // the new rows

#include "engine/app/runtime.h"                 // the resource store
#include "engine/resources/resource_store.h"    // forgetting the old song
#include "game/audio/music_manager.h"           // the song's path
#include "game/data/game_data_manager.h"        // the level table
#include "game/data/level_data.h"               // its rows
#include "game/flow/game_manager.h"             // entering the level again
#include "game/framework/savedata/game_data.h"  // the current level
#include "game/game_session.h"                  // the contract's call
#include "game/runner/character_base.h"         // whether a run is on
#include "game/runner/player_manager.h"         // the runner
#include "game/track/game_object_manager.h"     // built tracks
#include "game/ui/game_music_ui.h"              // the song list
#include "game/ui/ui_manager.h"                 // finding it

void ReloadLevelListing(int32_t changedLevel) {
  auto levels = GameDataManager::ins()->Get<LevelData>();
  LevelData fresh;
  fresh.ReadListingOrRaise();
  const auto old = std::move(levels->levelList);
  levels->levelList = std::move(fresh.levelList);
  if (auto* list = UIManager::ins()->GetUI<GameMusicUI>()) list->RefreshList();

  const auto inListing = [&](const auto& rows) {
    return changedLevel >= 1 && static_cast<std::size_t>(changedLevel) <= rows.size();
  };
  if (!inListing(levels->levelList)) return;
  // The old row's song too, in case the import gave the level another music name.
  engine::ResourceStore& store = engine::Runtime::Current().Resources();
  store.ForgetAsset(SongAssetPath(levels->levelList[changedLevel - 1]->musicName));
  if (inListing(old)) store.ForgetAsset(SongAssetPath(old[changedLevel - 1]->musicName));
  GameObjectManager::ins()->ForgetLevel(changedLevel);
  const CharacterBase* runner = PlayerManager::ins()->currentCharacter();
  if (GameData::Ins()->Level == changedLevel && runner && runner->MoveType == CharacterMoveType::Stay)
    GameManager::ins()->SelectLevel(changedLevel);
}

void TakeOutRemovedLevel(int32_t removedLevel) {
  auto levels = GameDataManager::ins()->Get<LevelData>();
  LevelData fresh;
  fresh.ReadListingOrRaise();
  const auto old = std::move(levels->levelList);
  levels->levelList = std::move(fresh.levelList);
  const int32_t oldCount = static_cast<int32_t>(old.size());
  if (removedLevel >= 1 && removedLevel <= oldCount) {
    engine::Runtime::Current().Resources().ForgetAsset(SongAssetPath(old[removedLevel - 1]->musicName));
    // From the removed level on, the numbers name other songs now: their tracks go.
    GameObjectManager& tracks = *GameObjectManager::ins();
    for (int32_t n = removedLevel; n <= oldCount; ++n) tracks.ForgetLevel(n);
    const int32_t current = GameData::Ins()->Level;
    if (current >= removedLevel) {
      const int32_t to = current == removedLevel ? 1 : current - 1;
      GameManager::ins()->SelectLevel(to);
      for (int32_t n = removedLevel; n <= oldCount; ++n)
        if (n != GameData::Ins()->Level) tracks.ForgetLevel(n);  // the old current level's track, now left
    }
  }
  if (auto* list = UIManager::ins()->GetUI<GameMusicUI>()) list->RefreshList();
}

void GameSession::TakeInImportedLevel(int level) { ReloadLevelListing(level); }
