// The sway a run needs over time to collect every pickup of a level.
//
// The plan starts where a reset runner stands (sway 0) at time 0; between two pickups the sway
// moves in a straight line from the first pickup's sway to the second's, and after the last it
// rests. The autopilot steers along this plan, and the level writer checks obstacles against
// it, so both agree on where the feet will be.
#pragma once

#include <vector>  // the plan's points

class SwayPlan {
 public:
  struct Point {
    float seconds;  // run time
    float sway;     // 0..1
  };

  // Adds a pickup at run time `seconds` and lateral position `lateral` (world units). Points
  // must come in time order.
  void AddPickup(float seconds, float lateral);
  // The planned sway at run time `seconds`.
  float SwayAt(float seconds) const;
  // The fastest change of sway the plan asks for, per second.
  float FastestRate() const;
  // The sway rate needed to go from the last point to a pickup at (`seconds`, `lateral`).
  float RateTo(float seconds, float lateral) const;

  const std::vector<Point>& Points() const { return points_; }

 private:
  std::vector<Point> points_{{0.0f, 0.0f}};  // a reset runner stands at sway 0
};
