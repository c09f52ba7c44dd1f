// Where the runner's feet are for a given sway, across the track.
//
// The sway is the normalized time of the "skating" state (0..1). The character's skating clip
// carries the body from one side of the track to the other, and the two feet ride on it at a
// fixed spread. The level writer, the autopilot and the character's clip all use these numbers,
// so a level that the writer accepts is one the autopilot can play and a player can reach.
// Lateral positions are in world units along the runner's right axis (a cube's `location` of 1
// is 0.65 units).
#pragma once

#include "game/input/steering.h"  // the rate the levels are laid for

struct FeetModel {
  static constexpr float LaneWidth = 0.65f;        // one unit of a cube's `location`
  static constexpr float SwayReach = 1.3f;         // body offset at sway 0 (left) and 1 (right)
  static constexpr float FootSpread = 0.22f;       // each foot's offset from the body
  static constexpr float FootRadius = 0.18f;       // the feet's trigger spheres
  static constexpr float CubeHalfWidth = 0.2f;     // half the width of a cube's trigger box
  static constexpr float ObstacleClearance = 0.35f;  // extra room the writer keeps round obstacles
  static constexpr float MaxSwayRate = Steering::LaidRate;  // sway per second a finger comfortably gives, a key holds

  // Lateral offset of the body at sway `aniStep` (clamped to 0..1).
  static float BodyOffset(float aniStep);
  // The sway that puts the body at `lateral` (clamped to the reach).
  static float SwayFor(float lateral);
  // The lateral position of a cube of `location`.
  static float LateralOf(float location) { return location * LaneWidth; }
  // Whether either foot touches a cube or obstacle at `lateral` when the sway is `aniStep`.
  static bool Touches(float aniStep, float lateral);
  // Whether both feet keep the writer's clearance from an obstacle at `lateral`.
  static bool Clears(float aniStep, float lateral);
};
