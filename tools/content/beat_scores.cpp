/*
 * Compares lists of times by pairing them or by the gaps between them. FMeasure and Offsets pair
 * reference and found times with the same one-pass greedy walk. ScoreBeats runs FMeasure against
 * each reading of the taps that MetricalLevels builds and keeps the best. MedianBpm and
 * SameTempoOctave look at beat gaps instead. FMeasure sorts its own copies; Offsets and the two
 * tempo functions need ascending times.
 */
#include "tools/content/beat_scores.h"

#include <algorithm>  // sort, erase
#include <cmath>      // abs

namespace content {

double FMeasure(std::vector<double> truth, std::vector<double> found, double tolerance,
                double skip) {
  std::erase_if(truth, [&](double t) { return t < skip; });
  std::erase_if(found, [&](double t) { return t < skip; });
  if (truth.empty() && found.empty()) return 1;
  if (truth.empty() || found.empty()) return 0;
  std::sort(truth.begin(), truth.end());
  std::sort(found.begin(), found.end());
  std::size_t hits = 0, j = 0;
  // The index j never moves back: a found time too early for this t is too early for later ones
  // too, and a hit uses its time up. With truth 1.00 and 1.05, found 1.02 and tolerance 0.07, only
  // 1.00 matches: precision 1, recall 0.5, F 0.67.
  for (double t : truth) {
    while (j < found.size() && found[j] < t - tolerance) ++j;
    if (j < found.size() && std::abs(found[j] - t) <= tolerance) {
      ++hits;
      ++j;
    }
  }
  const double p = double(hits) / double(found.size()), r = double(hits) / double(truth.size());
  return p + r > 0 ? 2 * p * r / (p + r) : 0;
}

MatchOffsets Offsets(const std::vector<double>& truth, const std::vector<double>& found,
                     double tolerance) {
  std::vector<double> errors;
  std::size_t j = 0;
  for (double t : truth) {
    while (j < found.size() && found[j] < t - tolerance) ++j;
    if (j < found.size() && std::abs(found[j] - t) <= tolerance) {
      errors.push_back(1000 * (found[j] - t));
      ++j;
    }
  }
  MatchOffsets o;
  if (errors.empty()) return o;
  for (double e : errors) o.mean += e;
  o.mean /= double(errors.size());
  std::sort(errors.begin(), errors.end());
  // With an even count this is the upper of the two middle errors: -10 and 20 give 20.
  o.median = errors[errors.size() / 2];
  return o;
}

std::vector<MetricalLevel> MetricalLevels(const std::vector<double>& tapped) {
  // The loop fills these by position, so their order matters. Taps 0, 1, 2 give double 0, 0.5, 1,
  // 1.5, 2; half 0, 2; half, odd 1; off-beat 0.5, 1.5.
  std::vector<MetricalLevel> levels = {{"tapped", tapped}, {"double", {}}, {"half", {}},
                                       {"half, odd", {}}, {"off-beat", {}}};
  for (std::size_t k = 0; k < tapped.size(); ++k) {
    levels[1].beats.push_back(tapped[k]);
    if (k + 1 < tapped.size()) {
      const double mid = 0.5 * (tapped[k] + tapped[k + 1]);
      levels[1].beats.push_back(mid);
      levels[4].beats.push_back(mid);
    }
    levels[k % 2 ? 3 : 2].beats.push_back(tapped[k]);
  }
  return levels;
}

BeatScore ScoreBeats(const std::vector<double>& tapped, const std::vector<double>& found) {
  BeatScore s;
  for (const MetricalLevel& level : MetricalLevels(tapped)) {
    const double f = FMeasure(level.beats, found, kBeatTolerance, kBeatSkip);
    if (level.name == "tapped") s.tappedF = f;
    // Strictly greater, so a tie stays with the earlier level, the tapped one first; if every
    // level scores 0, bestLevel stays empty.
    if (f > s.bestF) {
      s.bestF = f;
      s.bestLevel = level.name;
    }
  }
  // Both phases of the half level are reported under one name.
  if (s.bestLevel.rfind("half", 0) == 0) s.bestLevel = "half";
  return s;
}

double MedianBpm(const std::vector<double>& beats) {
  if (beats.size() < 2) return 0;
  std::vector<double> gaps;
  for (std::size_t k = 1; k < beats.size(); ++k) gaps.push_back(beats[k] - beats[k - 1]);
  std::nth_element(gaps.begin(), gaps.begin() + std::ptrdiff_t(gaps.size() / 2), gaps.end());
  return gaps[gaps.size() / 2] > 0 ? 60.0 / gaps[gaps.size() / 2] : 0;
}

bool SameTempoOctave(const std::vector<double>& tapped, const std::vector<double>& found) {
  // Each found interval against the tapped interval where it lies; the median of the ratios.
  std::vector<double> ratios;
  for (std::size_t k = 1; k < found.size(); ++k) {
    const double mid = 0.5 * (found[k - 1] + found[k]);
    // The tapped beats either side of mid; a found interval centred outside the tapped range has
    // no such pair and is skipped.
    const auto it = std::upper_bound(tapped.begin(), tapped.end(), mid);
    if (it == tapped.begin() || it == tapped.end()) continue;
    ratios.push_back((found[k] - found[k - 1]) / (*it - *(it - 1)));
  }
  if (ratios.empty()) return false;
  std::nth_element(ratios.begin(), ratios.begin() + std::ptrdiff_t(ratios.size() / 2), ratios.end());
  // Logarithms make the limit symmetric: ratios between 1/1.12, about 0.89, and 1.12 pass.
  return std::abs(std::log(ratios[ratios.size() / 2])) < std::log(1.12);
}

}  // namespace content
