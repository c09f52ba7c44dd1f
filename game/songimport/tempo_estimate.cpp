#include "game/songimport/tempo_estimate.h"

#include <algorithm>  // max
#include <cmath>      // logs
#include <vector>     // correlations

#include "game/songimport/series_stats.h"

namespace {

constexpr double kSlowestBpm = 40;
constexpr double kFastestBpm = 240;
constexpr double kPreferredBpm = 120;  // the centre of the weighting
constexpr double kFastestTappedBpm = 200;  // doubling the tempo stops here
constexpr double kHalfRepeats = 0.8;  // the half period repeats this strongly to double
constexpr double kPreferenceOctaves = 1.0;  // its width, in octaves
constexpr int kCombTeeth = 4;

// The envelope less its moving average over about a second, so slow swells of loudness do not
// read as periodicity.
std::vector<float> HighPass(std::span<const float> e, double fps) {
  std::vector<float> out(e.begin(), e.end());
  const std::vector<float> mean = MovingAverage(out, std::max<std::size_t>(1, std::size_t(fps * 0.5)));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::max(0.0f, out[i] - mean[i]);
  return out;
}

double Interpolated(const std::vector<double>& a, double lag) {
  const std::size_t i = std::size_t(lag);
  if (i + 1 >= a.size()) return 0;
  const double f = lag - double(i);
  return a[i] * (1 - f) + a[i + 1] * f;
}

}  // namespace

TempoEstimate EstimateTempo(std::span<const float> envelope, double fps) {
  TempoEstimate best;
  const std::vector<float> e = HighPass(envelope, fps);
  const double longest = fps * 60.0 / kSlowestBpm;
  const std::size_t maxLag = std::size_t(std::ceil(longest * kCombTeeth)) + 2;
  if (e.size() < maxLag * 2) return best;

  double mean = 0;
  for (float v : e) mean += v;
  mean /= double(e.size());
  std::vector<float> centred(e.size());
  for (std::size_t i = 0; i < e.size(); ++i) centred[i] = float(e[i] - mean);

  std::vector<double> acf(maxLag + 1, 0.0);
  const std::size_t n = centred.size();
  for (std::size_t lag = 0; lag <= maxLag; ++lag) {
    double sum = 0;
    const float* a = centred.data();
    const float* b = centred.data() + lag;
    for (std::size_t i = 0; i + lag < n; ++i) sum += double(a[i] * b[i]);
    acf[lag] = sum / double(n - lag);  // unbiased: long lags are not penalised
  }
  const double energy = acf[0];
  if (energy <= 0) return best;
  for (double& v : acf) v /= energy;

  double bestScore = -1;
  const double shortest = fps * 60.0 / kFastestBpm;
  const double preferred = fps * 60.0 / kPreferredBpm;
  for (double period = shortest; period <= longest; period += 0.05) {
    double comb = 0;
    for (int k = 1; k <= kCombTeeth; ++k) {
      // Each tooth takes the best value within a frame of its lag, so a tempo that is not a
      // whole number of frames still lines up.
      const double lag = period * k;
      double v = Interpolated(acf, lag);
      v = std::max({v, Interpolated(acf, lag - 1), Interpolated(acf, lag + 1)});
      comb += v;
    }
    comb /= kCombTeeth;
    const double octaves = std::log2(period / preferred) / kPreferenceOctaves;
    const double score = std::max(0.0, comb) * std::exp(-0.5 * octaves * octaves);
    if (score > bestScore) {
      bestScore = score;
      best.periodFrames = period;
      best.clarity = comb;
    }
  }
  // A fast beat whose every second beat is stressed reads as a slow one with the comb; when the
  // half period repeats nearly as strongly as the period itself, a listener taps the faster
  // pulse, up to a brisk tempo.
  if (best.periodFrames > 0) {
    const auto peak = [&](double lag) {
      return std::max({Interpolated(acf, lag), Interpolated(acf, lag - 1), Interpolated(acf, lag + 1)});
    };
    const double half = best.periodFrames / 2;
    if (fps * 60.0 / half <= kFastestTappedBpm && peak(half) >= kHalfRepeats * peak(best.periodFrames))
      best.periodFrames = half;
  }
  best.bpm = best.periodFrames > 0 ? fps * 60.0 / best.periodFrames : 0;
  return best;
}
