// Writes a level's tables from its score, keeping the rules that make every level winnable with
// every pickup:
//  - pieces chain without gaps (each `time` + `lasttime` is the next `time`, whole milliseconds),
//    the first piece is straight and starts at 0, and the last piece starts where the song ends;
//  - one ground speed: stretched pieces get the `length` that makes them last their time at the
//    level's speed, and fixed pieces last exactly their path length at that speed;
//  - every piece but a ramp ends at height 0, so a ramp is always followed by a flight;
//  - no cube lies on a flight, a dip or a ramp (the feet leave the line there);
//  - pickups follow the melody (or the beat) across the lanes, never asking the sway to move
//    faster than FeetModel::MaxSwayRate; obstacles sit where the sway plan keeps both feet clear.
// A score that breaks a rule raises LevelError naming the level, the section and the piece.
#pragma once

#include <stdexcept>  // LevelError
#include <cstddef>    // sections
#include <string>     // table texts
#include <vector>     // piece kinds, scores

#include "tools/content/score.h"

namespace content {

struct LevelError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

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
bool Stretched(const PieceKind& kind);
bool TakesCubes(const PieceKind& kind);

struct WrittenPiece {
  int time = 0;      // ms
  std::string type;
  std::string length;
  int color = 0;
  bool speedup = false;
  int lasttime = 0;  // ms
};

struct WrittenCube {
  double time = 0;  // ms
  double location = 0;
  std::string type;  // "short", "diamond" or "dead"
};

struct WrittenLevel {
  std::vector<WrittenPiece> pieces;
  std::vector<WrittenCube> cubes;
  std::string RoadCsv() const;
  std::string CubeCsv() const;
};

WrittenLevel WriteLevel(const Score& score);

// A level laid out from times rather than from a score (a player's imported song). The same
// rules hold: the writer chains the pieces, keeps pickups off the pieces that leave the line,
// within the sway's reach and half a beat apart, and places the obstacles.
struct PlannedPiece {
  std::string kind;
  int endMs = 0;  // a stretched kind (straight, air) ends here; a fixed kind lasts its path
  int theme = 0;
  bool speedup = false;
};

struct PlannedPickup {
  double ms = 0;
  double location = 0;  // -2..2
  std::size_t section = 0;
  int bar = 0;  // the first pickup of every second bar is a diamond
};

struct LevelPlan {
  std::string name;    // for faults
  double speed = 10;   // the level's one ground speed, world units per second
  double beatMs = 500; // the typical beat: pickups keep half of it apart, obstacles need one
  std::vector<PlannedPiece> pieces;  // their end is where the song ends: the last piece starts there
  std::vector<PlannedPickup> pickups;
  std::vector<bool> obstacles;  // per section: obstacles between its pickups
  double firstObstacleMs = 0;   // no obstacle before this time
};

WrittenLevel WriteLevel(const LevelPlan& plan);

std::string LevelDataCsv(const std::vector<Score>& scores);
std::string RoadGameObjectDataCsv();
std::string CharacterDataCsv();

// A number as the tables write it: at most `decimals` places, trailing zeros dropped.
std::string TableNumber(double value, int decimals);

}  // namespace content
