/*
 * Turns linear progress into eased progress by evaluating a quadratic or cubic polynomial on the
 * clamped input.
 */
#include "engine/tween/ease.h"

#include <algorithm>  // clamp

namespace engine {

float ApplyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1.0f - t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - u * u;
    // The halves meet at 0.5: 2 * 0.25 and 1 - 2 * 0.25.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - u * u * u;
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
  }
  return t;
}

}  // namespace engine
