/*
 * Maps the saved level number to its row in the level table, which must already be loaded.
 */
#include "game/data/current_level.h"

#include <string>  // messages

#include "engine/core/errors.h"                  // a level outside the table
#include "game/data/game_data_manager.h"         // the level table
#include "game/data/level_data.h"
#include "game/framework/savedata/game_data.h"   // the current level

std::shared_ptr<LevelInfo> CurrentLevelRow() {
  const int32_t level = GameData::Ins()->Level;
  const auto& rows = GameDataManager::ins()->Get<LevelData>()->levelList;
  // Testing for numbers below 1 first keeps a negative level from turning into a huge unsigned
  // index.
  if (level < 1 || static_cast<std::size_t>(level) > rows.size())
    throw engine::IndexOutOfRangeError("level " + std::to_string(level) + " is not in LevelData.csv (" +
                                       std::to_string(rows.size()) + " levels)");
  // Levels count from 1: level 3 is rows[2].
  return rows[static_cast<std::size_t>(level - 1)];
}
