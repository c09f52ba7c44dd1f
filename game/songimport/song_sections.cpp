/*
 * Splits a song into consecutive sections and rates each one's loudness and density. FindSections
 * gathers frames and onsets into fixed time steps, smooths and normalises both series, and scores
 * the change across each step. Cuts are accepted from the largest change down, then sorted, and
 * the same normalised series are averaged between them. The beats must be ascending, because they
 * are searched by bisection.
 */
#include "game/songimport/song_sections.h"

#include <algorithm>  // sort, clamp
#include <cmath>      // logs
#include <cstddef>    // sizes

#include "game/songimport/series_stats.h"

namespace {

constexpr double kStepSeconds = 0.5;
constexpr double kSmoothSeconds = 4.0;      // moving average of both measures
constexpr double kCompareSeconds = 6.0;     // before and after a boundary
constexpr double kShortestSection = 6.0;    // seconds
constexpr double kSecondsPerSection = 20.0; // at most one section per this long, on average
constexpr double kLeastChange = 0.12;       // a boundary's change, of the measures' 0..1 range



// Scales to 0..1 between the low and high quantiles.
void Normalise(std::vector<float>& v, double low, double high) {
  const float a = Quantile(v, low), b = Quantile(v, high);
  const float range = b - a;
  // A nearly flat series becomes 0.5 throughout, which avoids dividing by almost nothing and adds
  // no change at any step.
  for (float& x : v) x = range > 1e-6f ? std::clamp((x - a) / range, 0.0f, 1.0f) : 0.5f;
}

}  // namespace

std::vector<SongSection> FindSections(const SpectralFrames& frames,
                                      const std::vector<SongOnset>& onsets,
                                      const std::vector<double>& beats, double duration) {
  std::vector<SongSection> sections;
  if (duration <= 0) return sections;
  const std::size_t steps = std::max<std::size_t>(1, std::size_t(std::ceil(duration / kStepSeconds)));

  // Loudness in decibels and onsets per second, every step.
  std::vector<double> power(steps, 0.0);
  std::vector<int> frameCount(steps, 0);
  for (std::size_t i = 0; i < frames.loudness.size(); ++i) {
    const double t = frames.TimeOf(double(i));
    // A time equal to the duration would fall one past the end: 10 s has 20 steps, and t = 10
    // gives 20, held at 19.
    const std::size_t s = std::min(steps - 1, std::size_t(std::max(0.0, t / kStepSeconds)));
    power[s] += frames.loudness[i];
    ++frameCount[s];
  }
  std::vector<float> loudness(steps), density(steps, 0.0f);
  // The small term keeps the logarithm finite: a step that is silent or has no frames reads -100
  // dB.
  for (std::size_t s = 0; s < steps; ++s)
    loudness[s] = float(10.0 * std::log10(1e-10 + (frameCount[s] ? power[s] / frameCount[s] : 0.0)));
  for (const SongOnset& o : onsets) {
    const std::size_t s = std::min(steps - 1, std::size_t(std::max(0.0, o.time / kStepSeconds)));
    density[s] += float(1.0 / kStepSeconds);
  }
  const std::size_t smoothHalf = std::size_t(kSmoothSeconds / kStepSeconds / 2);
  loudness = MovingAverage(loudness, smoothHalf);
  density = MovingAverage(density, smoothHalf);
  Normalise(loudness, 0.05, 0.95);
  Normalise(density, 0.0, 0.95);

  // How much the stretch before each step differs from the stretch after it.
  const std::size_t w = std::size_t(kCompareSeconds / kStepSeconds);
  const std::size_t margin = std::size_t(kShortestSection / kStepSeconds);
  std::vector<std::pair<float, std::size_t>> changes;
  // With fewer than 24 steps there is no candidate, and the song stays one section. The margin
  // also keeps both windows non-empty, so the divisions below are by at least one.
  for (std::size_t s = margin; s + margin <= steps; ++s) {
    double before[2] = {0, 0}, after[2] = {0, 0};
    const std::size_t a = s - std::min(s, w), b = std::min(steps, s + w);
    for (std::size_t k = a; k < s; ++k) before[0] += loudness[k], before[1] += density[k];
    for (std::size_t k = s; k < b; ++k) after[0] += loudness[k], after[1] += density[k];
    // The two differences add, so a change can reach 2: loudness from 0.3 to 0.6 and density from
    // 0.5 to 0.4 make 0.4.
    const double change = std::abs(before[0] / double(s - a) - after[0] / double(b - s)) +
                          std::abs(before[1] / double(s - a) - after[1] / double(b - s));
    changes.push_back({float(change), s});
  }
  std::sort(changes.begin(), changes.end(),
            [](const auto& x, const auto& y) { return x.first > y.first; });
  const std::size_t most = std::size_t(duration / kSecondsPerSection);
  std::vector<double> cuts;
  for (const auto& [change, s] : changes) {
    // A song of 65 s gives most = 3, so at most two cuts; under 40 s there are none. As the
    // changes are sorted, the first one too small ends the search.
    if (cuts.size() + 1 >= std::max<std::size_t>(1, most) || change < kLeastChange) break;
    double t = double(s) * kStepSeconds;
    if (!beats.empty()) {
      const auto it = std::lower_bound(beats.begin(), beats.end(), t);
      double nearest = it == beats.end() ? beats.back() : *it;
      if (it != beats.begin() && (it == beats.end() || t - *(it - 1) < *it - t)) nearest = *(it - 1);
      t = nearest;
    }
    // Tested after the move to a beat, which can bring a cut too near an end or another cut. It
    // also drops the steps around an accepted cut, which often score almost as high.
    bool apart = t >= kShortestSection && t <= duration - kShortestSection;
    for (double c : cuts) apart = apart && std::abs(c - t) >= kShortestSection;
    if (apart) cuts.push_back(t);
  }
  std::sort(cuts.begin(), cuts.end());

  double start = 0;
  // The duration closes the last section, so a song without cuts still gets one section.
  cuts.push_back(duration);
  for (double end : cuts) {
    SongSection sec{start, end, 0, 0};
    const std::size_t a = std::min(steps - 1, std::size_t(start / kStepSeconds));
    // A step that a cut falls inside counts for both sections: a cut at 20.3 s puts step 40 in
    // each.
    const std::size_t b = std::max(a + 1, std::min(steps, std::size_t(std::ceil(end / kStepSeconds))));
    for (std::size_t k = a; k < b; ++k) sec.loudness += loudness[k], sec.density += density[k];
    sec.loudness /= float(b - a);
    sec.density /= float(b - a);
    sections.push_back(sec);
    start = end;
  }
  return sections;
}
