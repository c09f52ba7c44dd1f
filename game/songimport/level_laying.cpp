#include "tools/content/level_writer.h"

#include <algorithm>  // clamp, min, max
#include <cmath>      // round, sqrt, fabs
#include <numbers>  // pi
#include <cstdio>     // snprintf

#include "game/runner/feet_model.h"
#include "game/runner/sway_plan.h"

namespace content {
namespace {

// Pickups and obstacles keep this far (seconds) from a piece whose path leaves the line.
constexpr double kOffLineMargin = 0.15;
// Half the time an obstacle spends under the feet, plus some room for a late finger.
constexpr double kObstacleWindow = 0.15;

double ArcLength(double radius, double euler) { return radius * std::fabs(euler) * std::numbers::pi / 180.0; }

struct Layout {
  std::string name;  // "level 1 (Sunrise)", for faults
  double beatMs = 500;
  double speed = 10;
  WrittenLevel level;
  std::vector<const PieceKind*> kinds;  // per piece

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw LevelError(name + ", " + where + ": " + what);
  }
  double BeatMs() const { return beatMs; }

  // Whether a cube at `ms` lies on the line the feet follow, with a margin to off-line pieces.
  bool OnTheLine(double ms) const {
    const double margin = kOffLineMargin * 1000.0;
    for (std::size_t i = 0; i < level.pieces.size(); ++i) {
      const WrittenPiece& p = level.pieces[i];
      if (TakesCubes(*kinds[i])) continue;
      if (ms > p.time - margin && ms < p.time + p.lasttime + margin) return false;
    }
    return ms > level.pieces.front().time + BeatMs() && ms < level.pieces.back().time - margin;
  }

  // Appends a piece of `kind` at the end of the track. A stretched kind lasts until `endMs`;
  // a fixed one lasts its path at the level's speed. Keeps the chaining rules.
  void AddPiece(const PieceKind& kind, int endMs, int theme, bool speedup, const std::string& where) {
    if (level.pieces.empty() && kind.motion != PieceMotion::Straight)
      Fail(where, "the first piece must be straight");
    if (!kinds.empty() && kinds.back()->motion == PieceMotion::Ramp && kind.motion != PieceMotion::Air)
      Fail(where, "a ramp ends in the air: a flight must follow it");
    const int cursor = level.pieces.empty() ? 0 : level.pieces.back().time + level.pieces.back().lasttime;
    WrittenPiece p;
    p.time = cursor;
    p.type = kind.type;
    p.color = theme;
    p.speedup = speedup;
    if (Stretched(kind)) {
      p.lasttime = endMs - cursor;
      if (p.lasttime < beatMs * 0.5) Fail(where, "too short to bring the track back onto the beat");
      double units = speed * p.lasttime / 1000.0;
      p.length = TableNumber(units / kind.pathLength, 4);
    } else {
      p.lasttime = int(std::lround(kind.pathLength / speed * 1000.0));
      p.length = "1";
    }
    level.pieces.push_back(p);
    kinds.push_back(&kind);
  }
  int End() const { return level.pieces.empty() ? 0 : level.pieces.back().time + level.pieces.back().lasttime; }

  // The last piece starts where the song ends; the run is won on arriving at it.
  void AddLastPiece(int theme, const std::string& where) {
    if (kinds.back()->motion == PieceMotion::Ramp) Fail(where, "a ramp ends in the air: a flight must follow it");
    const PieceKind& straight = *FindPieceKind("straight");
    AddPiece(straight, End() + int(std::lround(2 * beatMs)), theme, false, where);
  }
};

void LayPieces(Layout& L, const Score& s) {
  const double beatMs = L.BeatMs();
  double nominal = 0;
  for (std::size_t si = 0; si < s.sections.size(); ++si) {
    const Section& sec = s.sections[si];
    bool speedupLaid = false;
    for (std::size_t k = 0; k < sec.pieces.size(); ++k) {
      const PieceStep& step = sec.pieces[k];
      std::string where = "section " + sec.name + ", piece " + std::to_string(k) + " (" +
                          step.kind + ")";
      const PieceKind* kind = FindPieceKind(step.kind);
      if (!kind) L.Fail(where, "no piece kind of that name");
      if (step.beats <= 0) L.Fail(where, "a positive number of beats is expected");
      nominal += step.beats;
      const bool speedup = sec.speedup && !speedupLaid && kind->motion == PieceMotion::Straight;
      speedupLaid = speedupLaid || speedup;
      L.AddPiece(*kind, int(std::lround(nominal * beatMs)), sec.theme, speedup, where);
    }
    const int cursor = L.End();
    int sectionEnd = int(std::lround(s.SectionStartBeat(si + 1) * beatMs));
    if (cursor != sectionEnd)
      L.Fail("section " + sec.name,
             "the pieces cover " + std::to_string(cursor) + " ms but the section ends at " +
                 std::to_string(sectionEnd) + " ms (end a section on a stretched piece and " +
                 "let its beats add up to the section's)");
  }
  L.AddLastPiece(s.sections.back().theme, "the last section");
}

// Candidate pickups of a section, as (beat from the song's start, location).
std::vector<std::pair<double, double>> Candidates(const Score& s, std::size_t si) {
  const Section& sec = s.sections[si];
  const double start = s.SectionStartBeat(si);
  const double beats = sec.bars * Score::BeatsPerBar;
  std::vector<std::pair<double, double>> out;
  auto lane = [](int degree) { return std::clamp((degree - 3) * 0.5, -2.0, 2.0); };
  if (sec.pickups == "melody") {
    const Motif& m = s.motifs.at(sec.lead);
    for (double off = 0; off < beats; off += m.lengthBeats)
      for (const MotifNote& n : m.notes)
        if (off + n.beat < beats) out.push_back({start + off + n.beat, lane(n.degree)});
  } else if (sec.pickups == "beats") {
    for (int b = 0; b < int(beats); ++b) {
      int chord = sec.chords[std::size_t(b / Score::BeatsPerBar) % sec.chords.size()];
      double loc = lane(chord) + (b % 2 ? 0.5 : -0.5);
      out.push_back({start + b, std::clamp(loc, -2.0, 2.0)});
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Lays the pickups, diamonds and obstacles from candidate pickups in time order within each
// section; `obstacles` says, per section, whether obstacles go between its pickups, and none
// comes before `firstObstacleMs`.
void LayCubes(Layout& L, const std::vector<PlannedPickup>& candidates, const std::vector<bool>& obstacles,
              double firstObstacleMs) {
  const double beatMs = L.BeatMs();
  SwayPlan plan;
  std::vector<PlannedPickup> pickups;
  std::size_t section = std::size_t(-1);
  double lastMs = 0;
  for (PlannedPickup c : candidates) {
    if (c.section != section) section = c.section, lastMs = -1e18;
    // Half a beat apart at least (the small margin keeps exact half beats).
    if (c.ms - lastMs < beatMs * 0.5 - 1e-6 || !L.OnTheLine(c.ms)) continue;
    // Keep the sway within reach: pull the lane toward the last one until a finger can follow.
    double seconds = c.ms / 1000.0;
    double prev = pickups.empty() ? 0.0 : pickups.back().location;
    double& location = c.location;
    while (plan.RateTo(float(seconds), FeetModel::LateralOf(float(location))) >
               FeetModel::MaxSwayRate &&
           std::fabs(location - prev) > 1e-9)
      location += location > prev ? -0.25 : 0.25;
    if (plan.RateTo(float(seconds), FeetModel::LateralOf(float(location))) > FeetModel::MaxSwayRate)
      continue;
    plan.AddPickup(float(seconds), FeetModel::LateralOf(float(location)));
    pickups.push_back(c);
    lastMs = c.ms;
  }
  // Diamonds: the first pickup of every second bar.
  std::vector<WrittenCube> cubes;
  int lastDiamondBar = -10;
  for (const PlannedPickup& p : pickups) {
    bool diamond = p.bar % 2 == 0 && p.bar != lastDiamondBar;
    if (diamond) lastDiamondBar = p.bar;
    cubes.push_back({std::round(p.ms * 10.0) / 10.0, p.location, diamond ? "diamond" : "short"});
  }
  // Obstacles: halfway between two pickups of a section that has them, in the lane farthest
  // from where the sway plan puts the body.
  for (std::size_t i = 1; i < pickups.size(); ++i) {
    const PlannedPickup& a = pickups[i - 1];
    const PlannedPickup& b = pickups[i];
    if (a.section != b.section || a.section >= obstacles.size() || !obstacles[a.section]) continue;
    if (b.ms - a.ms < beatMs * 0.99) continue;
    double ms = std::round((a.ms + b.ms) / 2.0 * 10.0) / 10.0;
    if (ms < firstObstacleMs || !L.OnTheLine(ms)) continue;
    double seconds = ms / 1000.0;
    double best = 0, bestGap = -1;
    for (double loc = -2.0; loc <= 2.0 + 1e-9; loc += 0.5) {
      float lateral = FeetModel::LateralOf(float(loc));
      bool clear = true;
      for (double t : {seconds - kObstacleWindow, seconds, seconds + kObstacleWindow})
        clear = clear && FeetModel::Clears(plan.SwayAt(float(t)), lateral);
      if (!clear) continue;
      double gap = std::fabs(FeetModel::BodyOffset(plan.SwayAt(float(seconds))) - lateral);
      if (gap > bestGap) bestGap = gap, best = loc;
    }
    if (bestGap < 0) continue;
    cubes.push_back({ms, best, "dead"});
  }
  std::stable_sort(cubes.begin(), cubes.end(),
                   [](const WrittenCube& x, const WrittenCube& y) { return x.time < y.time; });
  L.level.cubes = std::move(cubes);
}

// The score's candidate pickups in time order, with the sections that ask for obstacles.
void LayScoreCubes(Layout& L, const Score& s) {
  std::vector<PlannedPickup> candidates;
  std::vector<bool> obstacles;
  for (std::size_t si = 0; si < s.sections.size(); ++si) {
    obstacles.push_back(s.sections[si].obstacles);
    for (auto [beat, location] : Candidates(s, si))
      candidates.push_back({beat * L.BeatMs(), location, si,
                            int(std::floor(beat / Score::BeatsPerBar + 1e-9))});
  }
  LayCubes(L, candidates, obstacles, 0);
}

}  // namespace

const std::vector<PieceKind>& PieceKinds() {
  static const std::vector<PieceKind> kinds = [] {
    std::vector<PieceKind> k;
    k.push_back({"straight", "Straight", 0, 0, 0, PieceMotion::Straight, 10, 0});
    k.push_back({"air", "Air", 0, 0, 0, PieceMotion::Air, 10, 0});
    k.push_back({"arcRight", "ArcRight", 1, 10, 90, PieceMotion::Arc, ArcLength(10, 90), 0});
    k.push_back({"arcLeft", "ArcLeft", 1, 10, -90, PieceMotion::Arc, ArcLength(10, 90), 0});
    k.push_back({"bendRight", "BendRight", 1, 20, 45, PieceMotion::Arc, ArcLength(20, 45), 0});
    k.push_back({"bendLeft", "BendLeft", 1, 20, -45, PieceMotion::Arc, ArcLength(20, 45), 0});
    // A dip along 60 degrees of a circle of radius 12: its chord is 12 units long.
    k.push_back({"dip", "Dip", 0, 12, 60, PieceMotion::Dip, 12, 0});
    // A ramp rising 2.5 units over 10: the model tilts 14 degrees nose up.
    k.push_back({"ramp", "Ramp", 0, 0, -14, PieceMotion::Ramp, std::sqrt(100.0 + 6.25), 2.5});
    return k;
  }();
  return kinds;
}

const PieceKind* FindPieceKind(const std::string& type) {
  for (const PieceKind& k : PieceKinds())
    if (k.type == type) return &k;
  return nullptr;
}

bool Stretched(const PieceKind& kind) {
  return kind.motion == PieceMotion::Straight || kind.motion == PieceMotion::Air;
}

bool TakesCubes(const PieceKind& kind) {
  return kind.motion == PieceMotion::Straight || kind.motion == PieceMotion::Arc;
}

std::string TableNumber(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

WrittenLevel WriteLevel(const Score& score) {
  Layout L;
  L.name = "level " + std::to_string(score.level) + " (" + score.songName + ")";
  L.beatMs = score.BeatSeconds() * 1000.0;
  L.speed = score.speed;
  LayPieces(L, score);
  LayScoreCubes(L, score);
  return L.level;
}

WrittenLevel WriteLevel(const LevelPlan& plan) {
  Layout L;
  L.name = plan.name;
  L.beatMs = plan.beatMs;
  L.speed = plan.speed;
  if (plan.pieces.empty()) L.Fail("the plan", "no pieces");
  if (plan.speed <= 0 || plan.beatMs <= 0) L.Fail("the plan", "a positive speed and beat are expected");
  for (std::size_t k = 0; k < plan.pieces.size(); ++k) {
    const PlannedPiece& p = plan.pieces[k];
    const std::string where = "piece " + std::to_string(k) + " (" + p.kind + ")";
    const PieceKind* kind = FindPieceKind(p.kind);
    if (!kind) L.Fail(where, "no piece kind of that name");
    L.AddPiece(*kind, p.endMs, p.theme, p.speedup, where);
  }
  L.AddLastPiece(plan.pieces.back().theme, "the last piece");
  std::vector<PlannedPickup> candidates = plan.pickups;
  std::stable_sort(candidates.begin(), candidates.end(), [](const PlannedPickup& a, const PlannedPickup& b) {
    return a.section != b.section ? a.section < b.section : a.ms < b.ms;
  });
  LayCubes(L, candidates, plan.obstacles, plan.firstObstacleMs);
  return L.level;
}

std::string WrittenLevel::RoadCsv() const {
  std::string out = "index,time,type,length,color,speedup,lasttime\n";
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const WrittenPiece& p = pieces[i];
    out += std::to_string(i) + "," + std::to_string(p.time) + "," + p.type + "," + p.length +
           "," + std::to_string(p.color) + "," + (p.speedup ? "True" : "False") + "," +
           std::to_string(p.lasttime) + "\n";
  }
  return out;
}

std::string WrittenLevel::CubeCsv() const {
  std::string out = "index,time,location,type\n";
  for (std::size_t i = 0; i < cubes.size(); ++i) {
    const WrittenCube& c = cubes[i];
    out += std::to_string(i) + "," + TableNumber(c.time, 1) + "," + TableNumber(c.location, 2) +
           "," + c.type + "\n";
  }
  return out;
}

std::string LevelDataCsv(const std::vector<Score>& scores) {
  std::string out = "level,roadName,songName,musicName\n";
  for (const Score& s : scores)
    out += std::to_string(s.level) + "," + s.roadName + "," + s.songName + "," + s.musicName + "\n";
  return out;
}

std::string RoadGameObjectDataCsv() {
  std::string out = "type,gameobjectname,curvetype,radius,euler\n";
  for (const PieceKind& k : PieceKinds())
    out += k.type + "," + k.gameobjectname + "," + std::to_string(k.curvetype) + "," +
           TableNumber(k.radius, 3) + "," + TableNumber(k.euler, 3) + "\n";
  return out;
}

std::string CharacterDataCsv() { return "id,name,hp\n1,Skater,3\n"; }

}  // namespace content
