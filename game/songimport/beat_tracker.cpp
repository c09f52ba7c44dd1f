#include "game/songimport/beat_tracker.h"

#include <algorithm>  // max
#include <cmath>      // logs
#include <cstddef>    // sizes
#include <utility>    // strikes

namespace {

constexpr double kTightness = 300;  // the cost of leaving the period, against onset strength
// The bass drum counts this much against the snare where they disagree on the phase (a skank
// beat: the bass drum on the beat, the snare between).
constexpr double kBassDrumWeight = 0.6;
constexpr std::size_t kBackbeatStretch = 8;  // beats whose alternation is read together

}  // namespace

std::vector<double> TrackBeats(std::span<const float> envelope, double period,
                               std::span<const double> localPeriods) {
  std::vector<double> beats;
  const std::size_t n = envelope.size();
  if (n == 0 || period < 2) return beats;
  const auto periodAt = [&](std::size_t i) {
    return i < localPeriods.size() && localPeriods[i] >= 2 ? localPeriods[i] : period;
  };

  // The onset strength in units of its spread, smoothed over a few frames so a beat may land
  // between two frames' peaks.
  double mean = 0, squares = 0;
  for (float v : envelope) mean += v;
  mean /= double(n);
  for (float v : envelope) squares += (v - mean) * (v - mean);
  const double spread = std::sqrt(squares / double(n));
  if (spread <= 0) return beats;
  const int radius = std::max(1, int(period / 16));
  std::vector<double> kernel(std::size_t(2 * radius + 1));
  for (int i = -radius; i <= radius; ++i) {
    const double t = i * 32.0 / period;
    kernel[std::size_t(i + radius)] = std::exp(-0.5 * t * t);
  }
  std::vector<double> local(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    double sum = 0;
    for (int k = -radius; k <= radius; ++k) {
      const std::ptrdiff_t j = std::ptrdiff_t(i) + k;
      if (j >= 0 && j < std::ptrdiff_t(n)) sum += kernel[std::size_t(k + radius)] * envelope[std::size_t(j)];
    }
    local[i] = sum / spread;
  }

  std::vector<double> cost;

  std::vector<double> score(n, 0.0);
  std::vector<std::ptrdiff_t> previous(n, -1);
  for (std::size_t i = 0; i < n; ++i) {
    // The gaps allowed here, half to two of the period about this frame, and their costs.
    const double p = periodAt(i);
    const std::size_t nearest = std::size_t(std::max(1.0, std::round(p / 2)));
    const std::size_t farthest = std::size_t(std::round(p * 2));
    double best = 0;
    std::ptrdiff_t from = -1;
    if (i >= nearest) {
      cost.resize(farthest + 1);
      for (std::size_t gap = nearest; gap <= farthest; ++gap) {
        const double l = std::log(double(gap) / p);
        cost[gap] = -kTightness * l * l;
      }
      const std::size_t lo = i > farthest ? i - farthest : 0;
      for (std::size_t j = lo; j + nearest <= i; ++j) {
        const double s = score[j] + cost[i - j];
        if (from < 0 || s > best) {
          best = s;
          from = std::ptrdiff_t(j);
        }
      }
    }
    score[i] = local[i] + best;
    previous[i] = from;
  }

  // The last beat: the best-scoring frame within a period of the end.
  std::size_t last = n - 1;
  const std::size_t tail = std::min(n, std::size_t(std::ceil(periodAt(n - 1))) + 1);
  for (std::size_t i = n - tail; i < n; ++i)
    if (score[i] > score[last]) last = i;
  std::vector<std::size_t> frames;
  for (std::ptrdiff_t i = std::ptrdiff_t(last); i >= 0; i = previous[std::size_t(i)])
    frames.push_back(std::size_t(i));
  std::reverse(frames.begin(), frames.end());

  // Silent lead-in and tail: drop beats at either end where the onset strength is weak.
  double beatStrength = 0;
  for (std::size_t f : frames) beatStrength += local[f] * local[f];
  const double threshold = 0.5 * std::sqrt(beatStrength / double(std::max<std::size_t>(1, frames.size())));
  std::size_t a = 0, b = frames.size();
  while (a < b && local[frames[a]] < threshold) ++a;
  while (b > a && local[frames[b - 1]] < threshold) --b;

  for (std::size_t k = a; k < b; ++k) {
    const std::size_t f = frames[k];
    double at = double(f);
    // Refine between frames with a parabola through the local strength.
    if (f > 0 && f + 1 < n) {
      const double l = local[f - 1], c = local[f], r = local[f + 1];
      const double d = l - 2 * c + r;
      if (d < 0) at += std::clamp(0.5 * (l - r) / d, -0.5, 0.5);
    }
    beats.push_back(at);
  }
  return beats;
}

namespace {

// The strongest value of `e` within a frame of `f`.
double StrongestNear(std::span<const float> e, double f) {
  const std::ptrdiff_t c = std::ptrdiff_t(std::lround(f));
  double best = 0;
  for (std::ptrdiff_t i = c - 1; i <= c + 1; ++i)
    if (i >= 0 && i < std::ptrdiff_t(e.size())) best = std::max(best, double(e[std::size_t(i)]));
  return best;
}

}  // namespace

double HitsBetweenBeats(std::span<const float> snare, std::span<const double> beats) {
  // The snare at each beat and half-way to the next; of the strongest quarter of them (the
  // snare's hits, not the hi-hats and chords that coincide), the share between the beats.
  std::vector<std::pair<double, bool>> strikes;  // strength, between
  for (std::size_t k = 0; k + 1 < beats.size(); ++k) {
    strikes.push_back({StrongestNear(snare, beats[k]), false});
    strikes.push_back({StrongestNear(snare, 0.5 * (beats[k] + beats[k + 1])), true});
  }
  if (strikes.size() < 8) return 0;
  std::sort(strikes.begin(), strikes.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
  const std::size_t strongest = strikes.size() / 4;
  std::size_t between = 0;
  for (std::size_t i = 0; i < strongest; ++i) between += strikes[i].second;
  return strikes[0].first > 0 ? double(between) / double(strongest) : 0;
}

double OffBeatHits(std::span<const float> low, std::span<const float> snare,
                   std::span<const double> beats) {
  return kBassDrumWeight * HitsBetweenBeats(low, beats) +
         (1 - kBassDrumWeight) * HitsBetweenBeats(snare, beats);
}

double BackbeatBetweenBeats(std::span<const float> high, std::span<const double> beats) {
  double total = 0, onBeats = 0, between = 0;
  for (std::size_t start = 0; start + kBackbeatStretch < beats.size(); start += kBackbeatStretch) {
    double on[2] = {0, 0}, off[2] = {0, 0};  // after even and odd beats of the stretch
    for (std::size_t k = start; k < start + kBackbeatStretch; ++k) {
      on[(k - start) % 2] += StrongestNear(high, beats[k]);
      off[(k - start) % 2] += StrongestNear(high, 0.5 * (beats[k] + beats[k + 1]));
    }
    total += on[0] + on[1] + off[0] + off[1];
    onBeats += std::abs(on[0] - on[1]);
    between += std::abs(off[0] - off[1]);
  }
  return total > 0 ? (between - onBeats) / total : 0;
}

std::vector<double> TrackOtherPhase(std::span<const float> envelope, std::span<const double> wrong,
                                    double period, std::span<const double> localPeriods) {
  std::vector<float> held(envelope.begin(), envelope.end());
  const double reach = std::max(1.0, period / 6);
  for (double b : wrong) {
    const std::ptrdiff_t from = std::ptrdiff_t(std::ceil(b - reach)), to = std::ptrdiff_t(b + reach);
    for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(0, from); i <= to && i < std::ptrdiff_t(held.size()); ++i)
      held[std::size_t(i)] *= 0.1f;
  }
  return TrackBeats(held, period, localPeriods);
}
