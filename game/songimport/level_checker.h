// Checks a written level against the rules the level laying keeps (level_laying.h), from the
// tables alone, so a hand-edited table can be checked as well as a written one. Each fault is one
// line naming the piece or cube index.
#pragma once

#include <string>  // faults
#include <vector>  // faults

#include "game/songimport/level_laying.h"

namespace content {

// `songSeconds` is where the last piece must start; `speed` the level's ground speed.
std::vector<std::string> CheckLevel(const WrittenLevel& level, double songSeconds, double speed);

}  // namespace content
