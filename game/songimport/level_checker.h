// Checks a written level against the rules the level writer keeps (level_writer.h), from the
// tables alone, so a hand-edited table can be checked as well as a written one. Each fault is one
// line naming the piece or cube index.
#pragma once

#include <string>  // faults
#include <vector>  // faults

#include "tools/content/level_writer.h"

namespace content {

// `songSeconds` is where the last piece must start; `speed` the level's ground speed.
std::vector<std::string> CheckLevel(const WrittenLevel& level, double songSeconds, double speed);

}  // namespace content
