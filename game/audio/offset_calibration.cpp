/*
 * Reduces taps to one offset by taking the median error twice: first to centre the outlier cut,
 * then over the errors kept.
 */
#include "game/audio/offset_calibration.h"

#include <algorithm>  // sort, lower_bound
#include <cmath>      // fabs, lround

namespace OffsetCalibration {
namespace {
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  // An empty v would make n / 2 - 1 wrap around; the checks in Measure prevent that.
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The tap's error against the nearest click.
double ErrorOf(const std::vector<double>& clicks, double tap) {
  auto after = std::lower_bound(clicks.begin(), clicks.end(), tap);
  double best = after != clicks.end() ? tap - *after : 1e9;
  // On a tie the later click stays: clicks at 1 and 2 with a tap at 1.5 give -0.5.
  if (after != clicks.begin() && std::fabs(tap - *(after - 1)) < std::fabs(best)) best = tap - *(after - 1);
  return best;
}
}  // namespace

Result Measure(const std::vector<double>& clicks, const std::vector<double>& taps) {
  Result r;
  if (clicks.empty() || taps.empty()) return r;
  std::vector<double> errors;
  for (double tap : taps) errors.push_back(ErrorOf(clicks, tap));
  const double centre = Median(errors);
  std::vector<double> kept;
  for (double e : errors)
    if (std::fabs(e - centre) <= OutlierSeconds) kept.push_back(e);
  r.used = static_cast<int>(kept.size());
  r.dropped = static_cast<int>(errors.size() - kept.size());
  // The counts are already set, so a refusal still reports them; five kept and five dropped
  // passes.
  if (r.used < MinTaps || r.dropped > r.used) return r;
  r.measured = true;
  r.offsetMs = static_cast<int>(std::lround(Median(kept) * 1000.0));
  return r;
}

}  // namespace OffsetCalibration
