// Writes the track's content files from the same piece geometry the level writer uses, so the
// templates and the tables agree: the piece templates under "Prefabs/Road/" (start and end
// nodes where each kind's path begins and ends, slabs of track along the path, the dip's
// centre, the flight curves), the meshes and curves they name, the runner's sway clip, which
// carries the feet exactly as FeetModel says, the colour themes (palettes.h) and the scenery
// (scenery_meshes.h: the ground's tile, the finish gate, the road beyond the track's ends).
#pragma once

#include <map>     // files by path
#include <string>  // paths and texts

namespace content {

// Every generated file, by path relative to the asset root, with its text.
std::map<std::string, std::string> TrackContentFiles();

}  // namespace content
