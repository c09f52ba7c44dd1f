// The song list's removal of the player's own songs while the game runs (the window's and the
// page's): a card's REMOVE, confirmed, takes the song out through the one removal the command
// line's `--remove` makes (songimport::RemoveSong: the import lock, one change set), then out of
// the running game (TakeOutRemovedLevel). A shell's song task (the window's drop, the page's
// import) keeps one and offers it to the song list once the game is loaded.
// Does not: draw anything (game/ui/song_card_removal.h does), or remove a shipped level.
#pragma once

#include <functional>  // the giver's hooks
#include <string>      // refusals

#include "engine/app/app_info.h"   // the data folder
#include "engine/core/object.h"    // the list may end first
#include "game/ui/song_removal.h"  // what the list asks

class GameMusicUI;

class SongListRemoval : public SongRemoval {
public:
  // `busy`: a sentence while the giver's own import would meet a removal (empty: none);
  // `changed`: called after a removal changed the data folder (the page writes it back to the
  // browser's storage).
  SongListRemoval(engine::AppPaths paths, std::function<std::string()> busy = {}, std::function<void()> changed = {});
  // Takes the offer back from the song list, if it still lives.
  ~SongListRemoval() override;
  SongListRemoval(const SongListRemoval&) = delete;
  SongListRemoval& operator=(const SongListRemoval&) = delete;

  // Offers this removal to the current game's song list, once there is one (the giver calls it
  // each frame; it costs nothing once offered).
  void Offer();

  bool Removable(const LevelInfo& level) const override;
  std::string Remove(const LevelInfo& level) override;

private:
  engine::AppPaths paths_;
  std::function<std::string()> busy_;
  std::function<void()> changed_;
  engine::Ref<GameMusicUI> list_;
};
