// SongRemoval: how the song list takes one of the player's own songs out. The part of the game
// that installs those songs (the import, game/songimport/) gives the list one while a shell runs
// it (the window, the page); without one the cards offer no removal.
// Does not: know where or how songs are stored (the import's library does).
#pragma once

#include <string>  // the refusal

#include "game/data/table_records.h"  // LevelInfo

class SongRemoval {
public:
  virtual ~SongRemoval() = default;
  // Whether the level's song is one the player added (only those can be taken out).
  virtual bool Removable(const LevelInfo& level) const = 0;
  // Takes the level's song out of the data folder and of the running game (the listing read
  // again, the cards bound to it, the current level moved to one that exists). Empty when it is
  // gone; else the one sentence why not, and nothing changed.
  virtual std::string Remove(const LevelInfo& level) = 0;
};
