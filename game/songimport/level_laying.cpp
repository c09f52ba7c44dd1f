#include "game/songimport/level_laying.h"

#include <algorithm>  // sort, stable_sort
#include <cmath>      // round, lround, fabs
#include <utility>    // the name moved in
#include <variant>    // the cube table's columns

#include "game/runner/feet_model.h"  // the sway's reach
#include "game/runner/sway_plan.h"   // the sway a run that collects every pickup makes

namespace content {
namespace {

// Pickups and obstacles keep this far (seconds) from a piece whose path leaves the line.
constexpr double kOffLineMargin = 0.15;
// Half the time an obstacle spends under the feet, plus some room for a late finger.
constexpr double kObstacleWindow = 0.15;

}  // namespace

LevelLayout::LevelLayout(std::string name, double beatMs, double speed)
    : name_(std::move(name)), beatMs_(beatMs), speed_(speed) {}

void LevelLayout::Fail(const std::string& where, const std::string& what) const {
  throw LevelError(name_ + ", " + where + ": " + what);
}

bool LevelLayout::OnTheLine(double ms) const {
  const double margin = kOffLineMargin * 1000.0;
  for (std::size_t i = 0; i < level_.pieces.size(); ++i) {
    const RoadInfo& p = level_.pieces[i];
    if (TakesCubes(*kinds_[i])) continue;
    if (ms > p.time - margin && ms < p.time + p.lasttime + margin) return false;
  }
  return ms > level_.pieces.front().time + beatMs_ && ms < level_.pieces.back().time - margin;
}

void LevelLayout::AddPiece(const PieceKind& kind, int endMs, int theme, bool speedup, const std::string& where) {
  if (level_.pieces.empty() && kind.motion != PieceMotion::Straight) Fail(where, "the first piece must be straight");
  if (!kinds_.empty() && kinds_.back()->motion == PieceMotion::Ramp && kind.motion != PieceMotion::Air)
    Fail(where, "a ramp ends in the air: a flight must follow it");
  const int cursor = End();
  RoadInfo p;
  p.index = int32_t(level_.pieces.size());
  p.time = float(cursor);
  p.type = kind.type;
  p.color = theme;
  p.speedup = speedup;
  if (Stretched(kind)) {
    p.lasttime = float(endMs - cursor);
    if (p.lasttime < beatMs_ * 0.5) Fail(where, "too short to bring the track back onto the beat");
    double units = speed_ * p.lasttime / 1000.0;
    p.length = TableNumber(units / kind.pathLength, 4);
  } else {
    p.lasttime = float(std::lround(kind.pathLength / speed_ * 1000.0));
    p.length = "1";
  }
  level_.pieces.push_back(p);
  kinds_.push_back(&kind);
}

int LevelLayout::End() const {
  return level_.pieces.empty() ? 0 : int(level_.pieces.back().time + level_.pieces.back().lasttime);
}

void LevelLayout::AddLastPiece(int theme, const std::string& where) {
  if (kinds_.back()->motion == PieceMotion::Ramp) Fail(where, "a ramp ends in the air: a flight must follow it");
  const PieceKind& straight = *FindPieceKind("straight");
  AddPiece(straight, End() + int(std::lround(2 * beatMs_)), theme, false, where);
}

void LevelLayout::LayCubes(const std::vector<PlannedPickup>& candidates, const std::vector<bool>& obstacles,
                           double firstObstacleMs, const CubeLaying& laying) {
  const double beatMs = beatMs_;
  const float swayRate = std::min(laying.swayRate, FeetModel::MaxSwayRate);
  SwayPlan plan;
  std::vector<PlannedPickup> pickups;
  std::size_t section = std::size_t(-1);
  double lastMs = 0;
  for (PlannedPickup c : candidates) {
    if (c.section != section) section = c.section, lastMs = -1e18;
    // Half a beat apart at least, or as far as the laying asks (the small margin keeps exact
    // half beats).
    if (c.ms - lastMs < beatMs * laying.pickupGapBeats - 1e-6 || !OnTheLine(c.ms)) continue;
    // Keep the sway within reach: pull the lane toward the last one until a finger can follow.
    double seconds = c.ms / 1000.0;
    double prev = pickups.empty() ? 0.0 : pickups.back().location;
    double& location = c.location;
    while (plan.RateTo(float(seconds), FeetModel::LateralOf(float(location))) > swayRate &&
           std::fabs(location - prev) > 1e-9)
      location += location > prev ? -0.25 : 0.25;
    if (plan.RateTo(float(seconds), FeetModel::LateralOf(float(location))) > swayRate) continue;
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
  // Obstacles: halfway between two pickups of a section that has them, in every n-th gap with
  // room, in the clear lane farthest from where the sway plan puts the body (or nearest it).
  int roomy = 0;
  for (std::size_t i = 1; i < pickups.size(); ++i) {
    const PlannedPickup& a = pickups[i - 1];
    const PlannedPickup& b = pickups[i];
    if (a.section != b.section || a.section >= obstacles.size() || !obstacles[a.section]) continue;
    if (b.ms - a.ms < beatMs * 0.99) continue;
    // One obstacle halfway, or one at each beat's share of the gap.
    const int count = laying.obstaclePerBeat ? std::max(1, int((b.ms - a.ms) / beatMs + 0.01)) : 1;
    bool counted = false;
    for (int k = 1; k <= count; ++k) {
      const double at = count == 1 ? (a.ms + b.ms) / 2.0 : a.ms + (b.ms - a.ms) * k / (count + 1);
      double ms = std::round(at * 10.0) / 10.0;
      if (ms < firstObstacleMs || !OnTheLine(ms)) continue;
      if (!counted && roomy++ % std::max(1, laying.obstacleEvery) != 0) break;
      counted = true;
      double seconds = ms / 1000.0;
      double best = 0, bestGap = -1;
      for (double loc = -2.0; loc <= 2.0 + 1e-9; loc += 0.5) {
        float lateral = FeetModel::LateralOf(float(loc));
        bool clear = true;
        for (double t : {seconds - kObstacleWindow, seconds, seconds + kObstacleWindow})
          clear = clear && FeetModel::Clears(plan.SwayAt(float(t)), lateral);
        if (!clear) continue;
        double gap = std::fabs(FeetModel::BodyOffset(plan.SwayAt(float(seconds))) - lateral);
        const bool better = bestGap < 0 || (laying.obstacleNearBody ? gap < bestGap : gap > bestGap);
        if (better) bestGap = gap, best = loc;
      }
      if (bestGap < 0) continue;
      cubes.push_back({ms, best, "dead"});
    }
  }
  std::stable_sort(cubes.begin(), cubes.end(),
                   [](const WrittenCube& x, const WrittenCube& y) { return x.time < y.time; });
  level_.cubes = std::move(cubes);
}

WrittenLevel WriteLevel(const LevelPlan& plan) {
  LevelLayout L(plan.name, plan.beatMs, plan.speed);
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
  L.LayCubes(candidates, plan.obstacles, plan.firstObstacleMs, plan.cubes);
  return L.Level();
}

std::string WrittenLevel::RoadCsv() const {
  std::string out = TableLoading::CsvHeader<RoadInfo>();
  for (const RoadInfo& p : pieces) out += TableLoading::CsvLine(p);
  return out;
}

std::string WrittenLevel::CubeCsv() const {
  // The cube table's columns (CubeInfo's), from the times laid to a tenth of a millisecond.
  std::string out = TableLoading::CsvHeader<CubeInfo>();
  for (std::size_t i = 0; i < cubes.size(); ++i) {
    const WrittenCube& cube = cubes[i];
    std::string line;
    for (const TableColumn<CubeInfo>& column : TableColumns<CubeInfo>::list) {
      if (!line.empty()) line += ",";
      const auto* number = std::get_if<float CubeInfo::*>(&column.field);
      if (number && *number == &CubeInfo::time) line += TableNumber(cube.time, column.decimals);
      else if (number && *number == &CubeInfo::location) line += TableNumber(cube.location, column.decimals);
      else if (std::holds_alternative<std::string CubeInfo::*>(column.field)) line += cube.type;
      else line += std::to_string(i);  // the index
    }
    out += line + "\n";
  }
  return out;
}

}  // namespace content
