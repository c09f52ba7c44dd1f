/*
 * Two views of one fog curve: what survives at a distance, and the distance where too little
 * survives to matter. For the exponential modes the second is the inverse of the first, so their
 * formulas must change together.
 */
#include "engine/render/render_settings.h"

#include <algorithm>  // clamp
#include <cmath>      // exp, log, sqrt
#include <limits>     // infinity

namespace engine {
namespace {
// A fog factor below this leaves nothing of the surface a screen can show.
constexpr float kHidden = 1.0f / 256.0f;
}  // namespace

float FogSettings::OpaqueDistance() const {
  if (!enabled) return std::numeric_limits<float>::infinity();
  switch (mode) {
    case FogMode::Linear:
      return end >= start ? end : std::numeric_limits<float>::infinity();
    case FogMode::Exponential:
      // Solves exp(-density * d) = 1/256: density 0.01 gives 5.545 / 0.01, about 555.
      return density > 0 ? -std::log(kHidden) / density : std::numeric_limits<float>::infinity();
    case FogMode::ExponentialSquared:
      // The squared curve needs the root: density 0.01 gives about 235.
      return density > 0 ? std::sqrt(-std::log(kHidden)) / density : std::numeric_limits<float>::infinity();
  }
  return std::numeric_limits<float>::infinity();
}

float FogSettings::Visibility(float distance) const {
  if (!enabled) return 1.0f;
  switch (mode) {
    case FogMode::Linear:
      // Avoids dividing by zero when both distances are equal; fog becomes a hard step at `start`.
      if (end <= start) return distance < start ? 1.0f : 0.0f;
      return std::clamp((end - distance) / (end - start), 0.0f, 1.0f);
    case FogMode::Exponential:
      return std::clamp(std::exp(-density * distance), 0.0f, 1.0f);
    case FogMode::ExponentialSquared: {
      const float d = density * distance;
      return std::clamp(std::exp(-d * d), 0.0f, 1.0f);
    }
  }
  return 1.0f;
}

}  // namespace engine
