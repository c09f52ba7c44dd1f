// Easing: how a tween's progress (0..1 of its duration) maps to the share of the way done.
//
// Does: the usual quadratic and cubic shapes and linear; OutQuad (fast start, gentle stop) is
// the tweens' default. Does not: overshoot or bounce; every ease maps 0 to 0 and 1 to 1.
#pragma once

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic };

// The eased share at progress t, with t clamped to 0..1.
float ApplyEase(Ease ease, float t);

}  // namespace engine
