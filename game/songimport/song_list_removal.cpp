#include "game/songimport/song_list_removal.h"

#include <algorithm>  // finding the song
#include <exception>  // a listing that cannot be read again
#include <utility>    // hooks kept

#include "game/data/game_data_manager.h"           // the level table
#include "game/data/level_data.h"                  // its rows
#include "game/songimport/level_listing_reload.h"  // out of the running game
#include "game/songimport/song_import.h"           // the one removal
#include "game/songimport/song_library.h"          // which songs are the player's
#include "game/ui/game_music_ui.h"                 // the list offered to
#include "game/ui/ui_manager.h"                    // finding it

SongListRemoval::SongListRemoval(engine::AppPaths paths, std::function<std::string()> busy,
                                 std::function<void()> changed)
    : paths_(std::move(paths)), busy_(std::move(busy)), changed_(std::move(changed)) {}

SongListRemoval::~SongListRemoval() {
  if (GameMusicUI* list = list_.Get(); list && list->removal == this) list->OfferRemoval(nullptr);
}

void SongListRemoval::Offer() {
  if (list_) return;
  UIManager* screens = UIManager::IfMade();  // none before the game's load: nothing to offer to yet
  GameMusicUI* list = screens && !screens->uiDic.empty() ? screens->GetUI<GameMusicUI>() : nullptr;
  if (!list) return;
  list_ = engine::Ref<GameMusicUI>(list);
  list->OfferRemoval(this);
}

bool SongListRemoval::Removable(const LevelInfo& level) const {
  try {
    const std::vector<std::string> names = songimport::SongLibrary(paths_).ImportedNames();
    return std::find(names.begin(), names.end(), level.songName) != names.end();
  } catch (const std::exception&) {  // no shipped listing to tell them apart: nothing is offered
    return false;
  }
}

std::string SongListRemoval::Remove(const LevelInfo& level) {
  if (busy_)
    if (std::string why = busy_(); !why.empty()) return why;
  // The level's number as the game lists it now (an import may have come in since the card was bound).
  int32_t number = 0;
  for (const auto& row : GameDataManager::ins()->Get<LevelData>()->levelList)
    if (row->songName == level.songName) number = row->level;
  try {
    songimport::RemoveSong(level.songName, paths_);
  } catch (const songimport::SongImportError& e) {
    return e.what();
  }
  if (changed_) changed_();
  try {
    TakeOutRemovedLevel(number);
  } catch (const std::exception& e) {
    return "\"" + level.songName + "\" is removed, but the level listing could not be read again: " + e.what();
  }
  return "";
}
