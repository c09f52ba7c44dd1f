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
// The local tempo: a window this long every hop, searched within this factor of the song's
// period, weighted towards the song's period by this width in octaves, where the window's comb
// at the song's period is at least this clear (else the song's period stands).
constexpr double kLocalWindowSeconds = 8;
constexpr double kLocalHopSeconds = 1;
constexpr double kLocalRange = 1.35;
constexpr double kLocalPreferenceOctaves = 0.3;
constexpr double kLocalLeastClarity = 0.05;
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

// The autocorrelation of `e` (less its mean) for lags up to `maxLag`, over its energy; each lag
// averages over the pairs it has, so long lags are not penalised. Empty for a flat `e`.
std::vector<double> Autocorrelation(std::span<const float> e, std::size_t maxLag) {
  double mean = 0;
  for (float v : e) mean += v;
  mean /= double(e.size());
  std::vector<float> centred(e.size());
  for (std::size_t i = 0; i < e.size(); ++i) centred[i] = float(e[i] - mean);
  std::vector<double> acf(maxLag + 1, 0.0);
  const std::size_t n = centred.size();
  for (std::size_t lag = 0; lag <= maxLag && lag < n; ++lag) {
    double sum = 0;
    const float* a = centred.data();
    const float* b = centred.data() + lag;
    for (std::size_t i = 0; i + lag < n; ++i) sum += double(a[i] * b[i]);
    acf[lag] = sum / double(n - lag);
  }
  const double energy = acf[0];
  if (!(energy > 0)) return {};
  for (double& v : acf) v /= energy;
  return acf;
}

// The autocorrelation near `lag`: the best value within a frame of it, so a period that is not
// a whole number of frames still lines up.
double Peak(const std::vector<double>& acf, double lag) {
  return std::max({Interpolated(acf, lag), Interpolated(acf, lag - 1), Interpolated(acf, lag + 1)});
}

// The comb: the mean autocorrelation at the period's first multiples.
double Comb(const std::vector<double>& acf, double period) {
  double comb = 0;
  for (int k = 1; k <= kCombTeeth; ++k) comb += Peak(acf, period * k);
  return comb / kCombTeeth;
}

}  // namespace

TempoEstimate EstimateTempo(std::span<const float> envelope, double fps) {
  TempoEstimate best;
  const std::vector<float> e = HighPass(envelope, fps);
  const double longest = fps * 60.0 / kSlowestBpm;
  const std::size_t maxLag = std::size_t(std::ceil(longest * kCombTeeth)) + 2;
  if (e.size() < maxLag * 2) return best;
  const std::vector<double> acf = Autocorrelation(e, maxLag);
  if (acf.empty()) return best;

  double bestScore = -1;
  const double shortest = fps * 60.0 / kFastestBpm;
  const double preferred = fps * 60.0 / kPreferredBpm;
  for (double period = shortest; period <= longest; period += 0.05) {
    const double comb = Comb(acf, period);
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
  const double half = best.periodFrames / 2;
  if (best.periodFrames > 0 && fps * 60.0 / half <= kFastestTappedBpm &&
      Peak(acf, half) >= kHalfRepeats * Peak(acf, best.periodFrames))
    best.periodFrames = half;
  best.bpm = best.periodFrames > 0 ? fps * 60.0 / best.periodFrames : 0;
  return best;
}

std::vector<double> LocalPeriods(std::span<const float> envelope, double fps, double period) {
  const std::size_t n = envelope.size();
  std::vector<double> periods(n, period);
  if (period <= 0 || n == 0) return periods;
  const std::vector<float> e = HighPass(envelope, fps);
  const std::size_t window = std::size_t(kLocalWindowSeconds * fps);
  const std::size_t hop = std::max<std::size_t>(1, std::size_t(kLocalHopSeconds * fps));
  const double lowest = period / kLocalRange, highest = period * kLocalRange;
  const std::size_t maxLag = std::size_t(std::ceil(highest * kCombTeeth)) + 2;
  if (n < window || window < maxLag + 2) return periods;

  // Each window's best period near the song's, preferring the song's own a little.
  std::vector<double> centres, found;
  for (std::size_t start = 0; start + window <= n; start += hop) {
    const std::vector<double> acf = Autocorrelation(std::span<const float>(e).subspan(start, window), maxLag);
    double bestPeriod = period, bestScore = 0;
    if (!acf.empty() && Comb(acf, period) >= kLocalLeastClarity) {
      for (double p = lowest; p <= highest; p += 0.1) {
        const double octaves = std::log2(p / period) / kLocalPreferenceOctaves;
        const double score = Comb(acf, p) * std::exp(-0.5 * octaves * octaves);
        if (score > bestScore) {
          bestScore = score;
          bestPeriod = p;
        }
      }
    }
    centres.push_back(double(start) + double(window) / 2);
    found.push_back(bestPeriod);
  }
  // A median over neighbouring windows, so one odd window does not bend the beat.
  std::vector<double> smooth(found.size());
  for (std::size_t k = 0; k < found.size(); ++k) {
    std::vector<double> near;
    for (std::size_t j = k >= 2 ? k - 2 : 0; j < std::min(found.size(), k + 3); ++j) near.push_back(found[j]);
    std::nth_element(near.begin(), near.begin() + std::ptrdiff_t(near.size() / 2), near.end());
    smooth[k] = near[near.size() / 2];
  }
  // Between window centres, the nearer window's period.
  std::size_t k = 0;
  for (std::size_t i = 0; i < n; ++i) {
    while (k + 1 < centres.size() && std::abs(centres[k + 1] - double(i)) < std::abs(centres[k] - double(i))) ++k;
    periods[i] = smooth[k];
  }
  return periods;
}
