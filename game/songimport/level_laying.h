// Lays a level's pieces and cubes under the rules that make every level winnable with every
// pickup, for the shipped levels' writer (from a score) and an imported song (from a plan):
//  - pieces chain without gaps (each `time` + `lasttime` is the next `time`, whole milliseconds),
//    the first piece is straight and starts at 0, and the last piece starts where the song ends;
//  - one ground speed: stretched pieces get the `length` that makes them last their time at the
//    level's speed, and fixed pieces last exactly their path length at that speed;
//  - every piece but a ramp ends at height 0, so a ramp is always followed by a flight;
//  - no cube lies on a flight, a dip or a ramp (the feet leave the line there);
//  - pickups follow the candidates across the lanes, never asking the sway to move faster than
//    the plan's rate (at most FeetModel::MaxSwayRate); obstacles sit where the sway plan keeps
//    both feet clear.
// A plan that breaks a rule raises LevelError naming the level and the piece.
// Does not: choose the pieces or the candidate pickups (a score or song_level.h does).
#pragma once

#include <cstddef>    // sections
#include <stdexcept>  // LevelError
#include <string>     // table texts
#include <vector>     // pieces, cubes

#include "game/data/table_records.h"  // the road table's records
#include "game/track/piece_kinds.h"    // the kinds laid

namespace content {

struct LevelError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A cube as laid: its time to a tenth of a millisecond (a float, the game's type, holds a
// tenth only up to 17 minutes), written to the cube table's columns.
struct WrittenCube {
  double time = 0;  // ms
  double location = 0;
  std::string type;  // "short", "diamond" or "dead"
};

// The level's tables: its pieces as the game reads them (the road table's records) and its cubes.
struct WrittenLevel {
  std::vector<RoadInfo> pieces;
  std::vector<WrittenCube> cubes;
  std::string RoadCsv() const;
  std::string CubeCsv() const;
};

// A level laid out from times (a player's imported song; a score is turned into one piece by
// piece). The writer chains the pieces, keeps pickups off the pieces that leave the line, within
// the sway's reach and half a beat apart, and places the obstacles.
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

// How the cubes are laid from the candidates: the shipped levels' way unless told otherwise.
struct CubeLaying {
  double pickupGapBeats = 0.5;   // pickups keep this many beats apart at least
  int obstacleEvery = 1;         // an obstacle in every n-th gap that has room for one
  bool obstaclePerBeat = false;  // as many in a gap as it has whole beats, else one halfway
  bool obstacleNearBody = false; // the clear lane nearest the body, else the farthest
  float swayRate = 3.0f;         // the fastest sway asked, per second (FeetModel::MaxSwayRate)
};

struct LevelPlan {
  std::string name;    // for faults
  double speed = 10;   // the level's one ground speed, world units per second
  double beatMs = 500; // the typical beat: pickups keep half of it apart, obstacles need one
  std::vector<PlannedPiece> pieces;  // their end is where the song ends: the last piece starts there
  std::vector<PlannedPickup> pickups;
  std::vector<bool> obstacles;  // per section: obstacles between its pickups
  double firstObstacleMs = 0;   // no obstacle before this time
  CubeLaying cubes;
};

WrittenLevel WriteLevel(const LevelPlan& plan);

// The laying step by step, for a writer that checks its own rules between the pieces (the
// shipped levels' sections end on their beats).
class LevelLayout {
public:
  // `name` names the level in faults ("level 1 (Sunrise)").
  LevelLayout(std::string name, double beatMs, double speed);

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const;
  // Appends a piece of `kind` at the end of the track. A stretched kind lasts until `endMs`;
  // a fixed one lasts its path at the level's speed. Keeps the chaining rules.
  void AddPiece(const PieceKind& kind, int endMs, int theme, bool speedup, const std::string& where);
  // Where the track ends so far, ms.
  int End() const;
  // The last piece starts where the song ends; the run is won on arriving at it.
  void AddLastPiece(int theme, const std::string& where);
  // Lays the pickups, diamonds and obstacles from candidate pickups in time order within each
  // section; `obstacles` says, per section, whether obstacles go between its pickups, and none
  // comes before `firstObstacleMs`.
  void LayCubes(const std::vector<PlannedPickup>& candidates, const std::vector<bool>& obstacles,
                double firstObstacleMs, const CubeLaying& laying = {});
  const WrittenLevel& Level() const { return level_; }

private:
  // Whether a cube at `ms` lies on the line the feet follow, with a margin to off-line pieces.
  bool OnTheLine(double ms) const;

  std::string name_;
  double beatMs_ = 500;
  double speed_ = 10;
  WrittenLevel level_;
  std::vector<const PieceKind*> kinds_;  // per piece
};

}  // namespace content
