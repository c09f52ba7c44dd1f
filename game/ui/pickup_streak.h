// PickupStreak: the running count of pickups collected in a row, shown beside the "perfect"
// cue. A pickup collected adds one; a pickup the runner passed without collecting it ends the
// streak. A pickup counts as passed once the track's time is kMissGraceMs beyond its own time
// (the feet meet it within a frame or two of its time, so a pickup still there by then was
// missed). Obstacles neither add nor end anything. Does not: read the world itself (the
// in-game screen hands it the cubes) or show anything.
#pragma once

#include <cstddef>     // cube indices
#include <functional>  // the cube lookup

class PickupStreak {
public:
  static constexpr float kMissGraceMs = 150.0f;

  // One cube of the level as the streak sees it: its time and whether it is a pickup that is
  // still on the track.
  struct Cube {
    float timeMs = 0.0f;
    bool pickup = false;
    bool stillThere = false;
  };

  // A new run: no streak, no cube passed.
  void Reset();
  void Collected() { ++count_; }
  // Passes the cubes, in the level's order (by time), that lie kMissGraceMs or more behind
  // `trackMs`; one that is a pickup still there ends the streak.
  void Pass(float trackMs, std::size_t cubeCount, const std::function<Cube(std::size_t)>& cubeAt);
  int Count() const { return count_; }

private:
  int count_ = 0;
  std::size_t next_ = 0;  // the first cube not passed yet
};
