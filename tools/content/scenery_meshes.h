// The scenery's meshes: a square of ground with spires standing on it, laid as tiles round the
// camera (game/decoration/scenery_tiles.h), and the finish gate over the last piece's start.
//
// The ground tile is one sub-mesh for the theme's cone material: the ground a dark shade of
// it, the spires lighter, so the scenery changes with the theme like the kerbs. Its spires
// stay below `clearance` (in the tile's own height, the ground at 0), so they pass under the
// lowest point of any track laid above. The gate: sub-mesh 0 its posts and beam (the cone
// material), 1 the chequered banner (a light material of its own).
#pragma once

#include "tools/content/mesh_builder.h"  // the result

namespace content {

// The start scene lays the ground's tiles kGroundTileSize across, kGroundDepth below the
// track's own height (0); the spires reach kSpireClearance above the ground, so they stay
// under the dip's lowest road and its slab with room to spare.
constexpr float kGroundTileSize = 40.0f, kGroundDepth = 6.0f, kSpireClearance = 3.8f;

// A square `size` units across, centred on its origin (in cells of a quarter of it, since the
// fog is worked out at the vertices), with spires up to `clearance` high scattered from `seed`.
MeshBuilder GroundTileMesh(float size, float clearance, unsigned seed);

// An arch over a road `halfWidth` either side of the path, standing at z = 0.
MeshBuilder FinishGateMesh(float halfWidth);

}  // namespace content
