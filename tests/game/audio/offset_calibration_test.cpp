// The offset from taps to a click track: median of the tap errors, outliers dropped.
#include <gtest/gtest.h>

#include <vector>

#include "game/audio/offset_calibration.h"

namespace {

// Feeds synthetic taps against a steady click track and checks the measured offset, whether one
// was measured, and how many taps were used or dropped. The track has twelve clicks half a second
// apart, from 1.0 s to 6.5 s, and each tap is a click time plus a chosen error.
std::vector<double> Clicks() {
  std::vector<double> c;
  for (int i = 0; i < 12; ++i) c.push_back(1.0 + 0.5 * i);
  return c;
}

// Taps on the clicks from `first` on, each late by the matching error (seconds).
std::vector<double> Taps(const std::vector<double>& errors, int first = 0) {
  const std::vector<double> clicks = Clicks();
  std::vector<double> taps;
  // `first` plus the number of errors must stay within the twelve clicks, as the index is not
  // checked.
  for (std::size_t i = 0; i < errors.size(); ++i) taps.push_back(clicks[std::size_t(first) + i] + errors[i]);
  return taps;
}

}  // namespace

TEST(OffsetCalibration, MeasuresTheMedianErrorWithoutItsOutliers) {
  struct Case {
    const char* what;
    std::vector<double> taps;
    bool measured;
    int offsetMs, used, dropped;
  };
  // Positive offsets mean late taps. In the third row 0.220 and -0.200 are dropped; the middle two
  // of the rest, 50 and 52, give 51 ms.
  const Case cases[] = {
      {"steady late taps", Taps({0.04, 0.04, 0.04, 0.04, 0.04, 0.04}), true, 40, 6, 0},
      {"jittered early taps, even count: the middle two", Taps({-0.030, -0.020, -0.026, -0.010, -0.035, -0.015}), true,
       -23, 6, 0},
      {"a missed click and a double tap are dropped",
       Taps({0.050, 0.060, 0.045, 0.220, 0.055, 0.050, -0.200, 0.052}), true, 51, 6, 2},
      {"a late start still pairs every tap with its own click", Taps({0.03, 0.03, 0.03, 0.03, 0.03}, 6), true, 30, 5, 0},
      {"taps nearer the next click count against it", Taps({0.45, 0.45, 0.45, 0.45, 0.45}, 0), true, -50, 5, 0},
      {"too few taps measure nothing", Taps({0.04, 0.04, 0.04, 0.04}), false, 0, 4, 0},
      {"scattered taps measure nothing", Taps({-0.20, 0.15, -0.05, 0.22, 0.0, -0.12, 0.10, 0.24, -0.18, 0.07}), false,
       0, 2, 8},
      {"no taps", {}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OffsetCalibration::Result r = OffsetCalibration::Measure(Clicks(), c.taps);
    EXPECT_EQ(r.measured, c.measured);
    // An unmeasured row's offset is not compared, but its counts are.
    if (c.measured) {
      EXPECT_EQ(r.offsetMs, c.offsetMs);
    }
    EXPECT_EQ(r.used, c.used);
    EXPECT_EQ(r.dropped, c.dropped);
  }
}
