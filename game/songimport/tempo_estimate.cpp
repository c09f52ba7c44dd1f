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
constexpr double kSlowestTappedBpm = 60;   // ... and starts from the slowest reading above this
// A rival comb peak at least this share of the best one's score may replace it.
constexpr double kRivalShare = 0.5;
// The off-beat share is measured over windows this long (at least this many beats), a bin of
// the fold this share of the period.
constexpr double kFoldSeconds = 4;
constexpr double kFoldBeats = 4;
constexpr int kFoldBins = 24;
constexpr double kPreferenceOctaves = 1.0;  // its width, in octaves
// The local tempo: a window this long every hop, searched within this factor of the song's
// period, weighted towards the song's period by this width in octaves, where the window's comb
// at the song's period is at least this clear (else the song's period stands).
constexpr double kLocalWindowSeconds = 8;
constexpr double kLocalHopSeconds = 1;
constexpr double kLocalRange = 1.35;
constexpr double kLocalPreferenceOctaves = 0.5;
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

TempoEstimate EstimateTempo(const TempoEnvelopes& envelopes, double fps, double offBeatShare,
                            double backbeatLead) {
  const std::span<const float> envelope = envelopes.full;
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
  std::vector<double> periods, scores;
  for (double period = shortest; period <= longest; period += 0.05) {
    const double comb = Comb(acf, period);
    const double octaves = std::log2(period / preferred) / kPreferenceOctaves;
    const double score = std::max(0.0, comb) * std::exp(-0.5 * octaves * octaves);
    periods.push_back(period);
    scores.push_back(score);
    if (score > bestScore) {
      bestScore = score;
      best.periodFrames = period;
      best.clarity = comb;
    }
  }
  // A riff grouped in threes (bass drum and guitars on every third sixteenth) makes a comb
  // peak at 3/4 or 3/2 of the beat that can outscore it; the snare's backbeat, repeating
  // every two beats, tells the beat. A rival peak of the comb that is no octave of the best
  // takes its place when the snare's autocorrelation at two of its periods exceeds that at two
  // of the best's by `backbeatLead`.
  if (best.periodFrames > 0 && !envelopes.snare.empty()) {
    const std::vector<double> snareAcf = Autocorrelation(HighPass(envelopes.snare, fps), maxLag);
    const auto backbeat = [&](double p) { return snareAcf.empty() ? 0.0 : Peak(snareAcf, 2 * p); };
    double chosen = best.periodFrames, chosenBackbeat = backbeat(chosen);
    const double own = chosenBackbeat;
    for (std::size_t i = 1; i + 1 < scores.size(); ++i) {
      if (scores[i] < kRivalShare * bestScore || scores[i] < scores[i - 1] || scores[i] < scores[i + 1])
        continue;
      const double octaves = std::log2(periods[i] / best.periodFrames);
      if (std::abs(octaves - std::round(octaves)) < 0.15) continue;
      const double b = backbeat(periods[i]);
      if (b > chosenBackbeat && b >= own + backbeatLead) {
        chosen = periods[i];
        chosenBackbeat = b;
      }
    }
    best.periodFrames = chosen;
  }
  // The octave: from the slowest reading of at least 60 bpm, double while the snare strikes
  // between the bass drum's beats.
  if (best.periodFrames > 0) {
    double period = best.periodFrames;
    if (fps * 60.0 / (2 * period) >= kSlowestTappedBpm && 2 * period <= longest) period *= 2;
    const auto doubles = [&](double p) {
      return OffBeatShare(envelopes.low, envelopes.snare, p, fps) >= offBeatShare;
    };
    while (fps * 60.0 / (period / 2) <= kFastestTappedBpm && period / 2 >= shortest && doubles(period)) {
      best.slowerPeriodFrames = period;
      period /= 2;
    }
    best.periodFrames = period;
  }
  best.bpm = best.periodFrames > 0 ? fps * 60.0 / best.periodFrames : 0;
  return best;
}

double OffBeatShare(std::span<const float> phaseFrom, std::span<const float> measured,
                    double period, double fps) {
  const std::size_t n = std::min(phaseFrom.size(), measured.size());
  if (period < 2 || n == 0) return 0;
  const std::size_t window = std::size_t(std::max(kFoldSeconds * fps, kFoldBeats * period));
  double on = 0, off = 0;
  for (std::size_t start = 0; start < n; start += window) {
    const std::size_t end = std::min(n, start + window);
    if (double(end - start) < period * 2) break;
    double phases[kFoldBins] = {}, values[kFoldBins] = {};
    for (std::size_t i = start; i < end; ++i) {
      const double phase = std::fmod(double(i - start), period) / period * kFoldBins;
      const int b = int(phase) % kFoldBins;
      const double f = phase - std::floor(phase);
      phases[b] += phaseFrom[i] * (1 - f);
      phases[(b + 1) % kFoldBins] += phaseFrom[i] * f;
      values[b] += measured[i] * (1 - f);
      values[(b + 1) % kFoldBins] += measured[i] * f;
    }
    // A bin and its neighbours.
    const auto around = [](const double* bins, int b) {
      return bins[(b + kFoldBins - 1) % kFoldBins] + bins[b] + bins[(b + 1) % kFoldBins];
    };
    int strongest = 0;
    for (int b = 1; b < kFoldBins; ++b)
      if (around(phases, b) > around(phases, strongest)) strongest = b;
    on += around(values, strongest);
    off += around(values, (strongest + kFoldBins / 2) % kFoldBins);
  }
  return on > 0 ? off / on : 0;
}

LocalTempo LocalPeriods(std::span<const float> envelope, double fps, double period) {
  const std::size_t n = envelope.size();
  LocalTempo local;
  std::vector<double>& periods = local.periods;
  periods.assign(n, period);
  if (period <= 0 || n == 0) return local;
  const std::vector<float> e = HighPass(envelope, fps);
  const std::size_t window = std::size_t(kLocalWindowSeconds * fps);
  const std::size_t hop = std::max<std::size_t>(1, std::size_t(kLocalHopSeconds * fps));
  const double lowest = period / kLocalRange, highest = period * kLocalRange;
  const double preferred = fps * 60.0 / kPreferredBpm;
  const std::size_t maxLag = std::size_t(std::ceil(highest * kCombTeeth)) + 2;
  if (n < window || window < maxLag + 2) return local;

  // Each window's best period near the song's, preferring the song's own a little; the song's
  // own where the window's comb there is not clear. How clear each window's beat is at its best
  // period, whether or not it is followed.
  std::vector<double> centres, found;
  std::vector<float> clear;
  for (std::size_t start = 0; start + window <= n; start += hop) {
    const std::vector<double> acf = Autocorrelation(std::span<const float>(e).subspan(start, window), maxLag);
    double bestPeriod = period, bestScore = 0, peak = 0;
    if (!acf.empty()) {
      for (double p = lowest; p <= highest; p += 0.1) {
        const double octaves = std::log2(p / period) / kLocalPreferenceOctaves;
        const double moderate = std::log2(p / preferred) / kPreferenceOctaves;
        const double score =
            Comb(acf, p) * std::exp(-0.5 * (octaves * octaves + moderate * moderate));
        if (score > bestScore) {
          bestScore = score;
          bestPeriod = p;
        }
      }
      // The priors may lean the best period off the comb's peak: back to it, within a frame.
      const double around = bestPeriod;
      peak = Comb(acf, around);
      for (double p = around - 1; p <= around + 1; p += 0.05) {
        const double c = Comb(acf, p);
        if (c > peak) {
          peak = c;
          bestPeriod = p;
        }
      }
      if (Comb(acf, period) < kLocalLeastClarity) bestPeriod = period;
    }
    centres.push_back(double(start) + double(window) / 2);
    found.push_back(bestPeriod);
    clear.push_back(float(peak));
  }
  local.clarity = Quantile(clear, 0.5);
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
  return local;
}
