/*
 * Turns pickups into a curve of straight pieces and measures how steep it gets. AddPickup converts
 * each lateral position with FeetModel as it comes in, so the stored points already hold sway. The
 * list starts with one point and nothing here removes any, which is why front() and back() need no
 * empty check.
 */
#include "game/runner/sway_plan.h"

#include <algorithm>  // max
#include <cmath>      // fabs

#include "game/runner/feet_model.h"

void SwayPlan::AddPickup(float seconds, float lateral) {
  points_.push_back({seconds, FeetModel::SwayFor(lateral)});
}

float SwayPlan::SwayAt(float seconds) const {
  if (seconds <= points_.front().seconds) return points_.front().sway;
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const Point& a = points_[i - 1];
    const Point& b = points_[i];
    if (seconds <= b.seconds) {
      float span = b.seconds - a.seconds;
      if (span <= 0.0f) return b.sway;
      return a.sway + (b.sway - a.sway) * (seconds - a.seconds) / span;
    }
  }
  return points_.back().sway;
}

namespace {
float Rate(const SwayPlan::Point& a, float seconds, float sway) {
  float dt = seconds - a.seconds;
  float ds = std::fabs(sway - a.sway);
  // Tested before the time, so two pickups at the same moment and the same sway rate 0, not 1e9.
  if (ds == 0.0f) return 0.0f;
  return dt <= 0.0f ? 1e9f : ds / dt;
}
}  // namespace

float SwayPlan::FastestRate() const {
  float fastest = 0.0f;
  for (std::size_t i = 1; i < points_.size(); ++i)
    fastest = std::max(fastest, Rate(points_[i - 1], points_[i].seconds, points_[i].sway));
  return fastest;
}

float SwayPlan::RateTo(float seconds, float lateral) const {
  return Rate(points_.back(), seconds, FeetModel::SwayFor(lateral));
}
