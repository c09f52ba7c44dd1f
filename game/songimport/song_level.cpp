#include "game/songimport/song_level.h"

#include <algorithm>  // clamp, sort, upper_bound
#include <cmath>      // lround, fabs
#include <cstddef>    // indices
#include <cstdint>    // the palette's hash
#include <map>        // the best onset per beat
#include <vector>     // beats, sections

namespace content {
namespace {

// A section of the level: from one beat to another, with its loudness.
struct Stretch {
  std::size_t first = 0;  // beat index where it starts
  std::size_t end = 0;    // beat index where the next starts (or the song ends)
  double loudness = 0;
};

// A small generator that picks the piece kinds; the same seed always lays the same track.
struct Picker {
  unsigned state;
  unsigned Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  unsigned Below(unsigned n) { return Next() % n; }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

float Quantile(std::vector<float> v, double q) {
  if (v.empty()) return 0.0f;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

struct Track {
  const SongAnalysis& song;
  const std::vector<double>& beats;
  double beatMs;
  LevelPlan& plan;
  int cursor = 0;  // where the pieces laid so far end, ms

  int Ms(std::size_t beat) const { return int(std::lround(beats[beat] * 1000.0)); }
  // The first beat at or after `ms`.
  std::size_t BeatFrom(double ms) const {
    auto it = std::lower_bound(beats.begin(), beats.end(), ms / 1000.0 - 1e-9);
    return std::size_t(it - beats.begin());
  }
  void Stretched(const char* kind, std::size_t endBeat, int theme, bool speedup) {
    plan.pieces.push_back({kind, Ms(endBeat), theme, speedup});
    cursor = Ms(endBeat);
  }
  void Fixed(const char* kind, int theme) {
    const PieceKind* k = FindPieceKind(kind);
    plan.pieces.push_back({kind, 0, theme, false});
    cursor += int(std::lround(k->pathLength / plan.speed * 1000.0));
  }
  double FixedBeats(const char* kind) const {
    return FindPieceKind(kind)->pathLength / plan.speed * 1000.0 / beatMs;
  }
};

// Beats (index ranges) of the song's sections, each at least `minBeats` long: a shorter one is
// folded into the section before it.
std::vector<Stretch> Stretches(const SongAnalysis& song, std::size_t lastBeat, std::size_t minBeats) {
  auto nearest = [&](double t) {
    auto it = std::lower_bound(song.beats.begin(), song.beats.end(), t);
    std::size_t i = std::size_t(it - song.beats.begin());
    if (i > 0 && (i == song.beats.size() || t - song.beats[i - 1] < song.beats[i] - t)) --i;
    return i;
  };
  std::vector<Stretch> out;
  std::vector<double> weight;
  for (const SongSection& s : song.sections) {
    std::size_t first = nearest(s.start);
    const double seconds = std::max(0.0, s.end - s.start);
    if (out.empty()) {
      out.push_back({0, 0, 0});
      weight.push_back(0);
    } else if (first >= out.back().first + minBeats && first + minBeats <= lastBeat) {
      out.push_back({first, 0, 0});
      weight.push_back(0);
    }
    out.back().loudness += s.loudness * seconds;
    weight.back() += seconds;
  }
  if (out.empty()) {
    out.push_back({0, 0, 0.5});
    weight.push_back(1);
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i].loudness = weight[i] > 0 ? out[i].loudness / weight[i] : 0.5;
    out[i].end = i + 1 < out.size() ? out[i + 1].first : lastBeat;
  }
  return out;
}

void LayTrack(Track& t, const std::vector<Stretch>& sections, const SongLevelOptions& o) {
  bool left = false;
  for (std::size_t j = 0; j < sections.size(); ++j) {
    const Stretch& s = sections[j];
    const int themes = std::max(1, o.themes);
    const int theme = themes * SongPalette(t.song, o.palettes) + int(j % std::size_t(themes));
    const bool loud = s.loudness >= o.loudSection;
    const bool louder = j > 0 && s.loudness > sections[j - 1].loudness + 0.05;
    Picker pick{o.seed * 7919u + unsigned(j) * 104729u};
    bool firstPiece = true, flown = false;
    std::size_t beat = t.BeatFrom(t.cursor);
    for (;;) {
      // A straight stretch of 6 to 10 beats, unless the section is nearly over.
      const std::size_t run = 6 + pick.Below(5);
      if (beat + run + 12 > s.end) {
        t.Stretched("straight", s.end, theme, louder && firstPiece);
        break;
      }
      t.Stretched("straight", beat + run, theme, louder && firstPiece);
      firstPiece = false;
      beat += run;
      // Then a piece with a shape: a flight off a ramp or a dip once in a loud section, else a
      // bend or an arc, turning left and right by turns.
      const unsigned roll = pick.Below(6);
      const char* kind = nullptr;
      if (loud && !flown && roll == 0) kind = "ramp";
      else if (loud && !flown && roll == 1) kind = "dip";
      else kind = roll % 2 ? (left ? "bendLeft" : "bendRight") : (left ? "arcLeft" : "arcRight");
      const PieceMotion motion = FindPieceKind(kind)->motion;
      const bool ramp = motion == PieceMotion::Ramp;
      if (motion == PieceMotion::Arc) left = !left;
      const double beats = t.FixedBeats(kind) + (ramp ? 3.0 : 0.0);
      if (double(beat) + beats + 8 > double(s.end)) continue;  // no room: another straight
      t.Fixed(kind, theme);
      if (ramp) t.Stretched("air", t.BeatFrom(t.cursor + 2 * t.beatMs), theme, false);  // a ramp ends in the air
      if (ramp || motion == PieceMotion::Dip) flown = true;
      beat = t.BeatFrom(t.cursor + 0.6 * t.beatMs);
    }
  }
}

void PlacePickups(const SongAnalysis& song, const std::vector<Stretch>& sections, const songimport::DifficultyTuning& tuning,
                  LevelPlan& plan) {
  const std::vector<double>& beats = song.beats;
  auto sectionOf = [&](std::size_t beat) {
    std::size_t j = 0;
    while (j + 1 < sections.size() && sections[j + 1].first <= beat) ++j;
    return j;
  };
  // Onsets near a beat (within an eighth of the beat around it), the strongest per beat.
  struct Near {
    const SongOnset* onset;
    std::size_t beat;
  };
  std::vector<Near> near;
  std::vector<float> strengths;
  for (const SongOnset& on : song.onsets) {
    auto it = std::lower_bound(beats.begin(), beats.end(), on.time);
    std::size_t i = std::size_t(it - beats.begin());
    if (i > 0 && (i == beats.size() || on.time - beats[i - 1] < beats[i] - on.time)) --i;
    if (i + 1 >= beats.size()) continue;
    const double period = beats[i + 1] - beats[i];
    if (std::fabs(on.time - beats[i]) > period * 0.125) continue;
    near.push_back({&on, i});
    strengths.push_back(on.strength);
  }
  const float strong = Quantile(strengths, tuning.strongOnsets);
  std::map<std::size_t, const SongOnset*> best;
  for (const Near& n : near) {
    if (n.onset->strength < strong) continue;
    auto [it, added] = best.emplace(n.beat, n.onset);
    if (!added && n.onset->strength > it->second->strength) it->second = n.onset;
  }
  // A stretch with hardly any strong onset still gets a pickup every second beat.
  std::vector<std::size_t> perSection(sections.size(), 0);
  for (const auto& [beat, onset] : best) ++perSection[sectionOf(beat)];
  struct Pick {
    double time;
    std::size_t beat;
    float pitch;
    bool fromOnset;
  };
  std::vector<Pick> picks;
  for (const auto& [beat, onset] : best) picks.push_back({onset->time, beat, onset->pitch, true});
  for (std::size_t j = 0; j < sections.size(); ++j) {
    const std::size_t span = sections[j].end - sections[j].first;
    if (perSection[j] * 8 >= span) continue;
    for (std::size_t b = sections[j].first; b < sections[j].end; b += 2)
      if (!best.count(b)) picks.push_back({beats[b], b, -1.0f, false});
  }
  std::sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) { return a.time < b.time; });
  // Lanes follow the pitch: up a lane when it rises, down when it falls, two for a leap.
  double lane = 0;
  float pitch = -1;
  int atEdge = 0;
  for (const Pick& p : picks) {
    if (p.fromOnset && pitch >= 0) {
      const float rise = p.pitch - pitch;
      const double step = std::fabs(rise) < 0.03f ? 0.0 : std::fabs(rise) < 0.15f ? tuning.smallStep : tuning.leapStep;
      lane = std::clamp(lane + (rise > 0 ? step : -step), -2.0, 2.0);
    }
    if (p.fromOnset) pitch = p.pitch;
    // Kept at an edge for long, the lane drifts back toward the middle.
    atEdge = std::fabs(lane) >= 2.0 ? atEdge + 1 : 0;
    if (atEdge >= 4) lane -= lane > 0 ? 0.5 : -0.5, atEdge = 0;
    plan.pickups.push_back({std::round(p.time * 10000.0) / 10.0, lane, sectionOf(p.beat), int(p.beat / 4)});
  }
}

}  // namespace

LevelPlan PlanSongLevel(const SongAnalysis& song, const SongLevelOptions& o) {
  constexpr std::size_t kMinBeats = 32;
  if (song.beats.size() < kMinBeats)
    throw LevelError(o.name + ": " + std::to_string(song.beats.size()) +
                     " beats are too few to lay a level from (" + std::to_string(kMinBeats) + " at least)");
  std::vector<double> gaps;
  for (std::size_t i = 1; i < song.beats.size(); ++i) gaps.push_back(song.beats[i] - song.beats[i - 1]);
  LevelPlan plan;
  plan.name = o.name;
  plan.speed = o.speed;
  plan.beatMs = Median(gaps) * 1000.0;
  if (plan.beatMs <= 0) throw LevelError(o.name + ": the beats do not move forward");
  std::size_t lastBeat = song.beats.size() - 1;
  while (lastBeat > 0 && song.duration > 0 && song.beats[lastBeat] > song.duration) --lastBeat;
  const std::vector<Stretch> sections = Stretches(song, lastBeat, 16);
  Track t{song, song.beats, plan.beatMs, plan};
  LayTrack(t, sections, o);
  for (const Stretch& s : sections) plan.obstacles.push_back(s.loudness >= o.tuning.obstacleSection);
  plan.firstObstacleMs = o.tuning.firstObstacleSeconds * 1000.0;
  plan.cubes.pickupGapBeats = o.tuning.pickupGapBeats;
  plan.cubes.obstacleEvery = o.tuning.obstacleEvery;
  plan.cubes.obstaclePerBeat = o.tuning.obstaclePerBeat;
  plan.cubes.obstacleNearBody = o.tuning.obstacleNearBody;
  plan.cubes.swayRate = o.tuning.swayRate;
  PlacePickups(song, sections, o.tuning, plan);
  return plan;
}

int SongPalette(const SongAnalysis& song, int palettes) {
  if (palettes <= 1) return 0;
  // FNV-1a over the beats in whole milliseconds and the song's length: the analysis gives the
  // same beats for the same song on every platform, bit for bit.
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](long long v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  };
  mix(std::llround(song.duration * 1000.0));
  for (double b : song.beats) mix(std::llround(b * 1000.0));
  return static_cast<int>(h % static_cast<std::uint64_t>(palettes));
}

}  // namespace content
