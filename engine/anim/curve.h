// Curves: keyframed numbers with in and out slopes, evaluated by cubic Hermite interpolation.
//
// Does: evaluate a sorted key list at a time (before the first key the first value, after the
// last key the last value); hold a curve asset whose Evaluate takes a time in 0..1 and clamps
// times outside that range, the way the track pieces read their flight and slope profiles.
// Does not: sort or check keys (the file reader does), loop, or hold vectors — clip tracks
// (clip.h) use the same segment rule per component.
#pragma once

#include <array>    // cubic coefficients
#include <cstddef>  // segment indexes
#include <span>     // key lists of curves and clip tracks
#include <utility>  // move
#include <vector>   // the asset's keys

#include "engine/core/object.h"  // assets are Objects

namespace engine {

// One key: value at time, and the slopes (value per unit of time) arriving and leaving.
struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inSlope = 0.0f;
  float outSlope = 0.0f;
};

// Index i of the segment [keys[i], keys[i+1]] that holds t, and the fraction s of t in it.
// Keys must be sorted by time and hold at least two entries; t must lie inside their range.
struct Segment {
  std::size_t index = 0;
  float fraction = 0.0f;
  float span = 0.0f;  // time between the two keys
};
template <class Key>
Segment FindSegment(std::span<const Key> keys, float t) {
  std::size_t lo = 0;
  std::size_t hi = keys.size() - 1;
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    if (keys[mid].time <= t) lo = mid;
    else hi = mid;
  }
  const float span = keys[hi].time - keys[lo].time;
  return {lo, span > 0.0f ? (t - keys[lo].time) / span : 1.0f, span};
}

// The Hermite blend of two values with slopes m0 (leaving a) and m1 (arriving at b) over a
// segment of `span` time, at fraction s.
inline float Hermite(float a, float m0, float b, float m1, float span, float s) {
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * a + h10 * span * m0 + h01 * b + h11 * span * m1;
}

// The value of sorted keys at time t; 0 for no keys.
float EvaluateKeys(std::span<const CurveKey> keys, float t);

// The same function as EvaluateKeys, prepared once for fast evaluation: each segment's
// Hermite blend turned into a cubic in the time since the segment's start. Clips evaluate
// their tracks this way every frame.
class CubicCurve {
public:
  CubicCurve() = default;
  explicit CubicCurve(std::span<const CurveKey> keys);
  bool Empty() const { return times_.empty(); }
  float Evaluate(float t) const;

private:
  std::vector<float> times_;                 // the key times
  std::vector<std::array<float, 4>> cubic_;  // per segment: c0 + u(c1 + u(c2 + u c3))
  float first_ = 0.0f;
  float last_ = 0.0f;
};

// A curve asset: a function from 0..1 to a number.
class AnimCurve : public Object {
public:
  AnimCurve() = default;
  explicit AnimCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {}

  // The value at t, with t clamped to 0..1 first.
  float Evaluate(float t) const;
  const std::vector<CurveKey>& Keys() const { return keys_; }

private:
  std::vector<CurveKey> keys_;
};

}  // namespace engine
