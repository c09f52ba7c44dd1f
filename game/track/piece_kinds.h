// The kinds of track piece the game ships: each kind's row of the piece-kind table
// (RoadGameObjectData.csv), how it moves the runner and the length of the path its template
// gives. The content writers (the piece-kind table, the piece templates, the road meshes) and
// the level laying (the shipped levels' and an imported song's) read them here.
// Does not: read the table (the game plays whatever rows RoadGameObjectData.csv holds).
#pragma once

#include <string>  // names
#include <vector>  // the kinds

enum class PieceMotion { Straight, Air, Arc, Dip, Ramp };

// One kind of track piece: its row of the piece-kind table and the path its template gives.
struct PieceKind {
  std::string type;
  std::string gameobjectname;
  int curvetype = 0;
  float radius = 0;
  float euler = 0;
  PieceMotion motion = PieceMotion::Straight;
  double pathLength = 10;  // world units the runner covers (before stretching, for stretched kinds)
  double rise = 0;         // height gained at the end of the piece
};

// The shipped piece kinds, in table order. The templates under "Prefabs/Road/" agree with them.
const std::vector<PieceKind>& PieceKinds();
const PieceKind* FindPieceKind(const std::string& type);
// Whether the kind is stretched along its length to last its row's time (straight, flight).
bool Stretched(const PieceKind& kind);
// Whether cubes may lie on the kind (the feet stay on the line there).
bool TakesCubes(const PieceKind& kind);
