// The kinds of track piece, described once: each kind's row of the piece-kind table
// (RoadGameObjectData.csv), how it moves the runner (its motion: the RoadBase class its
// template carries, the flight curve it hands on, whether it is stretched to its row's time and
// whether cubes may lie on it), and the path its template gives, from the track's formulas
// (track_math.h), which the piece classes run. The type registry's piece classes, the
// piece-kind table, the piece templates, the road meshes, the level laying (the shipped levels'
// and an imported song's) and the checker all read them here.
//
// A new kind of an existing motion is one row of PieceKinds(); a new motion is one row of
// PieceMotions() with its class (a RoadBase) and its path below. Then `write_levels` and
// `write_templates` write its table row, template and mesh.
// Does not: read the table (the game plays whatever rows RoadGameObjectData.csv holds).
#pragma once

#include <string>  // names
#include <vector>  // the kinds

#include "game/track/track_math.h"  // the paths' formulas

namespace engine {
class TypeRegistry;
}

enum class PieceMotion { Straight, Air, Arc, Dip, Ramp };

// How pieces of one motion move the runner, and what their templates carry.
struct PieceMotionInfo {
  PieceMotion motion = PieceMotion::Straight;
  const char* className = "";  // the RoadBase class on its template, registered by RegisterPieceClasses
  void (*registerClass)(engine::TypeRegistry&, const char* className) = nullptr;
  const char* curve = nullptr;  // the flight curve its piece hands on when left; none: null
  bool stretched = false;       // stretched along its length to last its row's time
  bool takesCubes = false;      // the feet stay on the line: cubes may lie on it
  bool centreNode = false;      // its template has a "Center" node at the centre of its circle
  bool wedge = false;           // its road stands on a solid wedge down to the ground
  bool flight = false;          // no road under it but a landing pad and lights along the flight
};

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
  int roadSteps = 8;       // cross-sections of its road mesh along the path

  const PieceMotionInfo& Motion() const;
};

// The motions, in the order their classes are registered.
const std::vector<PieceMotionInfo>& PieceMotions();
const PieceMotionInfo& MotionInfo(PieceMotion motion);
// Registers the piece classes of every motion (after RoadBase).
void RegisterPieceClasses(engine::TypeRegistry& registry);

// The shipped piece kinds, in table order. The templates under "Prefabs/Road/" agree with them.
const std::vector<PieceKind>& PieceKinds();
const PieceKind* FindPieceKind(const std::string& type);
// Whether the kind is stretched along its length to last its row's time (straight, flight).
inline bool Stretched(const PieceKind& kind) { return kind.Motion().stretched; }
// Whether cubes may lie on the kind (the feet stay on the line there).
inline bool TakesCubes(const PieceKind& kind) { return kind.Motion().takesCubes; }

// The path in the frame of the piece's start node, for the content writers: where the runner's
// model is at progress f (0..1), and the direction it moves in there (not of unit length).
TrackMath::Point<double> PiecePoint(const PieceKind& kind, double f);
TrackMath::Point<double> PieceDirection(const PieceKind& kind, double f);
// Where the piece's end node is (the next piece's start), and its turn about the vertical.
struct PieceEnd {
  TrackMath::Point<double> position;
  double yaw = 0;
};
PieceEnd PieceEndNode(const PieceKind& kind);
// A dip's "Center" node: over the middle of its chord, at its circle's centre.
TrackMath::Point<double> PieceCentre(const PieceKind& kind);
