// Scores of a beat tracker and an onset detector against reference times, as bench/beat_quality
// and the stress-set tests count them: F-measures with a tolerance, the signed offsets of the
// matches, and the beat F at the metrical levels around the tapped one (half, double, off-beat),
// so a wrong level and a wrong phase are told apart.
// Does not: run any analysis; every time is in seconds.
#pragma once

#include <string>  // level names
#include <vector>  // times

namespace content {

// The F-measure of `found` against `truth`, each matched at most once within `tolerance`;
// times before `skip` are left out of both. 1 when both are empty.
double FMeasure(std::vector<double> truth, std::vector<double> found, double tolerance,
                double skip = 0);

// The mean and median signed error (found - truth, ms) of the matches within `tolerance`.
struct MatchOffsets {
  double mean = 0, median = 0;
};
MatchOffsets Offsets(const std::vector<double>& truth, const std::vector<double>& found,
                     double tolerance);

// The tapped beats read at another metrical level: "tapped" as they are, "double" with the
// points half-way between added, "half" every other one (two phases), "off-beat" only the
// points half-way between.
struct MetricalLevel {
  std::string name;
  std::vector<double> beats;
};
std::vector<MetricalLevel> MetricalLevels(const std::vector<double>& tapped);

// Beat scores at 70 ms, the first 5 s left out, as beat scores usually are.
inline constexpr double kBeatTolerance = 0.07;
inline constexpr double kBeatSkip = 5.0;
inline constexpr double kOnsetTolerance = 0.05;

struct BeatScore {
  double tappedF = 0;    // at the tapped level
  double bestF = 0;      // the best over the levels
  std::string bestLevel; // where that is
};
BeatScore ScoreBeats(const std::vector<double>& tapped, const std::vector<double>& found);

// The median beat interval of `beats` as a tempo; 0 with fewer than two.
double MedianBpm(const std::vector<double>& beats);
// Whether `found` beats keep to the octave of `tapped`: the median ratio of each found beat
// interval to the tapped one where it lies within 12 % of 1, far from a half, a double, a
// third or 3/2.
bool SameTempoOctave(const std::vector<double>& tapped, const std::vector<double>& found);

}  // namespace content
