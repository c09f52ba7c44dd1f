// The colour themes of the track settings: four for each shipped level, so each level has a
// palette of its own (the scores name their level's themes, tools/scores/). Each theme is a
// sky (top and horizon), a track colour and a cone colour (the kerbs and the spires of the
// scenery); its fog colour is its horizon, and so is the sky below the horizon, so that the far
// track and ground fade into the sky behind them instead of into a colour of their own.
//
// Does: the themes' materials (Materials/Road<i>, Sky<i>, Cone<i>) and the track settings
// (Setting/RoadSetting: the cube kinds, the themes in order, the live materials). Does not:
// choose which level uses which (the scores do).
#pragma once

#include <map>     // files by path
#include <string>  // paths and texts

namespace content {

// How many themes the track settings hold.
int ThemeCount();

// The themes' material files and the track settings, by path under the asset root.
std::map<std::string, std::string> PaletteFiles();

}  // namespace content
