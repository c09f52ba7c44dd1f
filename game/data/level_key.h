// LevelKey: how a level's best results are told apart across the game's life. A level number is
// no identity (an imported song removed frees its number for the next one), so a level is known
// by its song name (unique among the listing's levels: the import refuses a taken one) and, when
// its tables are in the player's data folder (an imported song), by a hash of those two tables:
// a song laid again (another difficulty, another file under the same name) is a new level with
// no best, and one imported anew after a removal starts from nothing. A shipped level's key is
// its name alone, so a game update that lays it again keeps the player's bests.
// Does not: read the listing or keep anything (the caller hands the row).
#pragma once

#include <filesystem>  // the data folder
#include <string>      // names

#include "game/data/table_records.h"  // LevelInfo

struct LevelKey {
  std::string song;    // the level's song name (never holds a comma: the listing is CSV)
  std::string tables;  // 8 hex digits of the tables in the data folder; empty for a shipped level
  bool operator==(const LevelKey&) const = default;
};

// The key of `row`, its tables looked for in `dataFolder` ("<road>.csv", "<song>.csv").
LevelKey KeyOfLevel(const LevelInfo& row, const std::filesystem::path& dataFolder);
// The key of the current level (GameData's Level) in the current runtime's data folder.
LevelKey KeyOfCurrentLevel();
// FNV-1a over the bytes, as 8 lowercase hex digits.
std::string TablesHash(const std::string& bytes);
