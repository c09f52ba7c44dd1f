// The level row of the current level (GameData's Level, counted from 1), for the tables that
// belong to one level. A level outside the level table raises IndexOutOfRangeError.
#pragma once

#include <memory>  // the row

#include "game/data/table_records.h"  // LevelInfo

std::shared_ptr<LevelInfo> CurrentLevelRow();
