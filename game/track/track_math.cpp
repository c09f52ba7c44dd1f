/*
 * Non-template float helpers; FlightPitch makes its entry angle signed before interpolating to a
 * full turn.
 */
#include "game/track/track_math.h"

#include <cmath>  // fmod

namespace TrackMath {

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float f) { return a + (b - a) * Clamp01(f); }

float SignedAngle(float degrees) {
  const float wrapped = std::fmod(degrees, 360.0f);
  // fmod keeps the sign: -350 stays -350, then becomes 10.
  const float positive = wrapped < 0.0f ? wrapped + 360.0f : wrapped;
  return positive > 180.0f ? positive - 360.0f : positive;
}

float FlightPitch(float entryPitch, float f) { return Lerp(SignedAngle(entryPitch), 360.0f, f); }

}  // namespace TrackMath
