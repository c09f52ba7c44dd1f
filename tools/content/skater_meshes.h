// The runner's part meshes with shaped surfaces: limbs as capsules whose round ends are centred
// on the joints (so a bent elbow or knee shows no gap in any pose), a head on a neck, a helmet
// (a dome with a brim over the eyes) and a row of wheels for each skate. Each mesh is centred
// on its part's node, hangs along -y where it is a limb, and faces +z. Smooth normals on the
// round surfaces, flat on the caps.
//
// Does not: place the parts (the character template does) or pick their materials.
#pragma once

#include "tools/content/mesh_builder.h"  // the meshes

namespace content {

// A limb of `length` between its two joints and `radius`: a cylinder along y with a half
// sphere on each end, the ends' centres at y = +-length / 2.
MeshBuilder LimbMesh(double length, double radius);
// A head of `radius` round the origin on a neck that reaches `neckBelow` under it.
MeshBuilder HeadMesh(double radius, double neckBelow);
// A helmet's dome of `radius` round the origin, down a little past its middle, with a brim
// reaching forward over the face.
MeshBuilder HelmetMesh(double radius);

// The wheels under a skate: `count` wheels of `radius` and `width`, turning about x, their
// centres at y = 0 spread evenly along z over `span` (first to last centre), under a rail that
// reaches up to the boot at y = `railTop`.
struct WheelRow {
  int count = 4;
  double radius = 0.04, width = 0.035, span = 0.24, railTop = 0.02;
};
MeshBuilder WheelsMesh(const WheelRow& row);

}  // namespace content
