#include "game/songimport/onset_picking.h"

#include <algorithm>  // max, upper_bound
#include <cmath>      // rounding, abs, isnan
#include <cstddef>    // sizes

#include "game/songimport/series_stats.h"

namespace {

constexpr double kMaxBeforeSeconds = 0.03;   // a peak is the highest this long before it
constexpr double kMaxAfterSeconds = 0.05;    // ... and this long after it
constexpr double kAverageBeforeSeconds = 0.10;  // the moving average runs this long before
constexpr double kAverageAfterSeconds = 0.07;   // ... and this long after
constexpr double kMinGapSeconds = 0.03;         // onsets closer than this are one onset
// Notes mostly start on the beats' sixteenths: a peak that near one needs less margin, one
// between them more.
constexpr double kGridDivisions = 4;
constexpr double kGridTolerance = 0.025;  // seconds
constexpr double kOnGrid = 0.6;
constexpr double kLeastOfStrong = 0.05;  // ... and at least this much of the strong onsets

// How far `t` is from the nearest sixteenth of the beats, or -1 outside them.
double OffGrid(const std::vector<double>& beats, double t) {
  const auto it = std::upper_bound(beats.begin(), beats.end(), t);
  if (it == beats.begin() || it == beats.end()) return -1;
  const double a = *(it - 1), b = *it;
  const double step = (b - a) / kGridDivisions;
  const double f = (t - a) / step;
  return std::abs(f - std::round(f)) * step;
}

// Where the sound whose flux peaks at frame `p` starts, in frames: the centre of its rise,
// or, where no band's rise was found, the peak less the song's typical lag.
double StartFrame(const SpectralFrames& frames, std::size_t p) {
  const float lag = frames.riseLag[p];
  return double(p) - (std::isnan(lag) ? frames.typicalRiseLag : double(lag));
}

}  // namespace

std::vector<SongOnset> PickOnsets(const SpectralFrames& frames, const std::vector<double>& beats,
                                  float marginMedians, float offGrid) {
  std::vector<SongOnset> onsets;
  const std::vector<float>& e = frames.flux;
  const std::size_t n = e.size();
  if (n < 3) return onsets;
  const double fps = frames.rate;
  const auto span = [fps](double s) { return std::size_t(std::max(1.0, std::round(s * fps))); };
  const std::size_t maxBefore = span(kMaxBeforeSeconds), maxAfter = span(kMaxAfterSeconds);
  const std::size_t avgBefore = span(kAverageBeforeSeconds), avgAfter = span(kAverageAfterSeconds);
  const double minGap = kMinGapSeconds * fps;

  // The margin follows the song's typical flux; in a sparse recording, where that is near
  // nothing, a floor against its strong onsets keeps the fading tails of notes out.
  const float median = Quantile(e, 0.5);
  const float margin = std::max({marginMedians * median, float(kLeastOfStrong) * Quantile(e, 0.99), 1e-3f});
  std::vector<double> prefix(n + 1, 0.0);
  for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + e[i];

  std::vector<std::size_t> peaks;
  for (std::size_t i = 0; i < n; ++i) {
    const float v = e[i];
    if (v <= 0) continue;
    const std::size_t a = i > maxBefore ? i - maxBefore : 0, b = std::min(n - 1, i + maxAfter);
    bool highest = true;
    for (std::size_t j = a; j <= b && highest; ++j)
      highest = e[j] < v || (e[j] == v && j >= i);
    if (!highest) continue;
    const std::size_t c = i > avgBefore ? i - avgBefore : 0, d = std::min(n, i + avgAfter + 1);
    const double average = (prefix[d] - prefix[c]) / double(d - c);
    const double off = OffGrid(beats, frames.TimeOf(StartFrame(frames, i)));
    const double factor = off < 0 ? 1.0 : off <= kGridTolerance ? kOnGrid : double(offGrid);
    if (v < average + factor * margin) continue;
    if (!peaks.empty() && double(i - peaks.back()) < minGap) continue;
    peaks.push_back(i);
  }
  if (peaks.empty()) return onsets;

  // Strength against the song's strong onsets; brightness spread over the song's own range.
  std::vector<float> heights, bright;
  for (std::size_t p : peaks) {
    heights.push_back(e[p]);
    bright.push_back(frames.brightness[p]);
  }
  const float strong = std::max(Quantile(heights, 0.95), 1e-6f);
  const float darkest = Quantile(bright, 0.05), brightest = Quantile(bright, 0.95);
  const float range = std::max(brightest - darkest, 1e-6f);
  for (std::size_t k = 0; k < peaks.size(); ++k) {
    const std::size_t p = peaks[k];
    onsets.push_back({frames.TimeOf(StartFrame(frames, p)), std::clamp(heights[k] / strong, 0.0f, 1.0f),
                      std::clamp((bright[k] - darkest) / range, 0.0f, 1.0f)});
  }
  return onsets;
}
