// The track's meshes, one per piece kind, laid along the same path the piece moves the runner
// on: a road surface in lanes with lane lines and raised kerbs, bent along an arc, sunk through
// a dip, lifted up a ramp (on a solid wedge); a flight has no road but a row of markers along
// the arc the runner flies and a pad where it lands.
//
// Sub-meshes, in the order of the materials the piece templates give them: 0 the road surface
// (the theme's track material), 1 the kerbs (the theme's cone material), 2 the lane lines (a
// light material of their own), and on a flight 3 its lights (their own glowing colour).
#pragma once

#include <functional>  // the flight profile

#include "game/track/piece_kinds.h"      // piece kinds
#include "tools/content/mesh_builder.h"  // the result

namespace content {

constexpr double kRoadHalfWidth = 1.7;  // the sway's reach plus a foot either side

// `flight` is the flight profile (height in tenths of world units over 0..1), used by flights.
MeshBuilder PieceMesh(const PieceKind& kind, const std::function<double(double)>& flight);

}  // namespace content
