// Offset calibration: the player's offset from taps to a click track. Each tap is paired with
// the nearest click; its error is the tap's time less the click's, both as the mixer reports
// the click track heard. Errors further than OutlierSeconds from their median are dropped
// (a missed click, a double tap) and the offset is the median of the rest, in whole
// milliseconds. Too few taps, or more dropped than kept, measure nothing.
#pragma once

#include <vector>  // times

namespace OffsetCalibration {

inline constexpr double OutlierSeconds = 0.06;
inline constexpr int MinTaps = 5;

struct Result {
  bool measured = false;
  int offsetMs = 0;
  int used = 0;     // taps that counted
  int dropped = 0;  // taps taken as outliers
};

// clicks: when each click sounds, ascending; taps: when the player tapped, in seconds.
Result Measure(const std::vector<double>& clicks, const std::vector<double>& taps);

}  // namespace OffsetCalibration
