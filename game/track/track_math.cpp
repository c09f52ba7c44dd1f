/*
 * Pure functions that turn a piece's progress into positions and angles. Progress passes through
 * the clamped Lerp, so overshooting the duration yields the end value.
 */
#include "game/track/track_math.h"

#include <algorithm>  // clamp
#include <cmath>      // sin, cos, fabs, fmod

namespace TrackMath {

float Clamp01(float f) { return std::clamp(f, 0.0f, 1.0f); }

float Lerp(float a, float b, float f) { return a + (b - a) * Clamp01(f); }

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float f) { return a + (b - a) * Clamp01(f); }

float ArcSide(float euler) { return euler > 0.0f ? 1.0f : -1.0f; }

float ArcAngle(float euler, float f) { return Lerp(0.0f, std::fabs(euler), f); }

glm::vec3 ArcLocalPoint(float radius, float euler, float f) {
  const float theta = ArcAngle(euler, f) * DegToRad;
  const float s = ArcSide(euler);
  // Radius 10 and euler 90 end at (10, 0, 10); euler -90 mirrors x to -10.
  return {s * (radius - radius * std::cos(theta)), 0.0f, radius * std::sin(theta)};
}

// For euler 60 the angle runs from 210 to 150 and passes 180 halfway, where the cosine is -1 and
// the dip is lowest.
float DipAngle(float euler, float f) { return Lerp(180.0f + euler / 2.0f, 180.0f - euler / 2.0f, f); }

float DipHeight(float centreHeight, float radius, float euler, float f) {
  return centreHeight + radius * std::cos(DipAngle(euler, f) * DegToRad);
}

float SignedAngle(float degrees) {
  // fmod keeps the sign of its input, so -190 stays -190, becomes 170 on the next line and is
  // returned as 170.
  const float wrapped = std::fmod(degrees, 360.0f);
  const float positive = wrapped < 0.0f ? wrapped + 360.0f : wrapped;
  return positive > 180.0f ? positive - 360.0f : positive;
}

float FlightPitch(float entryPitch, float f) { return Lerp(SignedAngle(entryPitch), 360.0f, f); }

}  // namespace TrackMath
