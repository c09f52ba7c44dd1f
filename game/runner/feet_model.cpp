/*
 * Turns sway into foot positions with linear arithmetic; the touch and clearance tests share one
 * nearest-foot distance and differ only in their limit.
 */
#include "game/runner/feet_model.h"

#include <algorithm>  // clamp
#include <cmath>      // fabs

float FeetModel::BodyOffset(float aniStep) {
  float a = std::clamp(aniStep, 0.0f, 1.0f);
  // Sway 0 gives -1.3, 0.5 gives 0 and 1 gives 1.3.
  return -SwayReach + 2.0f * SwayReach * a;
}

float FeetModel::SwayFor(float lateral) {
  float x = std::clamp(lateral, -SwayReach, SwayReach);
  return (x + SwayReach) / (2.0f * SwayReach);
}

namespace {
// Distance from the nearer foot to `lateral`.
float NearestFoot(float aniStep, float lateral) {
  float body = FeetModel::BodyOffset(aniStep);
  float left = std::fabs(body - FeetModel::FootSpread - lateral);
  float right = std::fabs(body + FeetModel::FootSpread - lateral);
  return std::min(left, right);
}
}  // namespace

bool FeetModel::Touches(float aniStep, float lateral) {
  return NearestFoot(aniStep, lateral) < FootRadius + CubeHalfWidth;
}

bool FeetModel::Clears(float aniStep, float lateral) {
  // The limit is 0.73 against 0.38 for a touch, so a distance of 0.5 neither touches nor clears.
  return NearestFoot(aniStep, lateral) >= FootRadius + CubeHalfWidth + ObstacleClearance;
}
