// The meshes of the things on the track that are not plain primitives, told apart by shape as
// well as colour: the obstacle, a low dark block bristling with spikes, and the speed-up
// marker, a row of arrow chevrons flat on the road. Pickups (cubes) and diamonds (octahedra)
// are primitives. Both meshes stand on y = 0 and have one sub-mesh.
#pragma once

#include "tools/content/mesh_builder.h"  // the result

namespace content {

// Fits the obstacle's trigger box: `halfWidth` either side of the centre, in x and z.
MeshBuilder ObstacleMesh(float halfWidth);
// Chevrons pointing forward (+z) across `width`, from z = 0 to `depth`.
MeshBuilder MarkerMesh(float width, float depth);

}  // namespace content
