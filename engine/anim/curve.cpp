/*
 * Evaluates sorted keys either directly or through cubics prepared per segment; both answer the
 * end values first, so the segment search starts with a time between the first and last key.
 */
#include "engine/anim/curve.h"

#include <algorithm>  // clamp

namespace engine {

float EvaluateKeys(std::span<const CurveKey> keys, float t) {
  if (keys.empty()) return 0.0f;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  const Segment seg = FindSegment(keys, t);
  const CurveKey& a = keys[seg.index];
  const CurveKey& b = keys[seg.index + 1];
  return Hermite(a.value, a.outSlope, b.value, b.inSlope, seg.span, seg.fraction);
}

CubicCurve::CubicCurve(std::span<const CurveKey> keys) {
  if (keys.empty()) return;
  first_ = keys.front().value;
  last_ = keys.back().value;
  times_.reserve(keys.size());
  for (const CurveKey& k : keys) times_.push_back(k.time);
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const CurveKey& a = keys[i];
    const CurveKey& b = keys[i + 1];
    const float h = b.time - a.time;
    // An entry is still pushed, so that cubic_[i] stays paired with times_[i].
    if (h <= 0.0f) {  // two keys at one time: the later value holds from there
      cubic_.push_back({b.value, 0.0f, 0.0f, 0.0f});
      continue;
    }
    // Hermite basis expanded in u = t - a.time (s = u / h).
    const float m0 = a.outSlope;
    const float m1 = b.inSlope;
    const float d = (b.value - a.value) / h;
    // From 0 at time 0 to 1 at time 0.5 with zero slopes: h = 0.5, d = 2, coefficients 0, 0, 12,
    // -16; at u = 0.25 that gives 0.75 - 0.25 = 0.5.
    cubic_.push_back({a.value, m0, (3.0f * d - 2.0f * m0 - m1) / h, (m0 + m1 - 2.0f * d) / (h * h)});
  }
}

float CubicCurve::Evaluate(float t) const {
  if (times_.empty()) return 0.0f;
  if (t <= times_.front()) return first_;
  if (t >= times_.back()) return last_;
  std::size_t lo = 0;
  std::size_t hi = times_.size() - 1;
  // Ends with times_[lo] <= t < times_[hi], so a segment of zero length is not picked.
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    if (times_[mid] <= t) lo = mid;
    else hi = mid;
  }
  const std::array<float, 4>& c = cubic_[lo];
  const float u = t - times_[lo];
  return c[0] + u * (c[1] + u * (c[2] + u * c[3]));
}

float AnimCurve::Evaluate(float t) const { return EvaluateKeys(keys_, std::clamp(t, 0.0f, 1.0f)); }

}  // namespace engine
