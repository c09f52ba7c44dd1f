/*
 * Gathers rule breaks in a level's road and cube tables instead of stopping at the first one. The
 * pieces are walked first, for their chaining, order of kinds and speed, and the cubes are then
 * matched to pieces by time. Pickups build up a SwayPlan as they are passed, and a last walk tests
 * the dead cubes against the finished plan.
 */
#include "game/songimport/level_checker.h"

#include <cmath>   // fabs, lround
#include <string>  // stod

#include "game/runner/feet_model.h"
#include "game/runner/sway_plan.h"

namespace content {
namespace {
// A piece's time as the road table writes it: whole milliseconds, a fraction where one was written.
std::string Ms(float ms) { return TableNumber(ms, 3); }
}  // namespace

std::vector<std::string> CheckLevel(const WrittenLevel& level, double songSeconds, double speed) {
  std::vector<std::string> faults;
  auto fault = [&](const std::string& what) { faults.push_back(what); };
  const auto& pieces = level.pieces;
  // Returns at once because the checks below read the first and last piece.
  if (pieces.empty()) return {"the road table is empty"};
  if (pieces.front().time != 0) fault("piece 0 starts at " + Ms(pieces.front().time));
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const RoadInfo& p = pieces[i];
    const PieceKind* kind = FindPieceKind(p.type);
    std::string at = "piece " + std::to_string(i) + " (" + p.type + ")";
    // The remaining checks need the kind, so an unknown name skips them for this piece.
    if (!kind) {
      fault(at + ": no piece kind of that name");
      continue;
    }
    if (i == 0 && kind->motion != PieceMotion::Straight) fault(at + ": the first piece is not straight");
    if (p.lasttime <= 0) fault(at + ": lasts " + Ms(p.lasttime) + " ms");
    if (i + 1 < pieces.size() && p.time + p.lasttime != pieces[i + 1].time)
      fault(at + ": ends at " + Ms(p.time + p.lasttime) + " ms but the next starts at " +
            Ms(pieces[i + 1].time) + " ms");
    // The size test comes first so that a ramp in last place never reads past the end.
    if (kind->motion == PieceMotion::Ramp &&
        (i + 1 >= pieces.size() || FindPieceKind(pieces[i + 1].type) == nullptr ||
         FindPieceKind(pieces[i + 1].type)->motion != PieceMotion::Air))
      fault(at + ": a ramp not followed by a flight leaves the track in the air");
    if (kind->motion == PieceMotion::Air && i == 0) fault(at + ": a flight needs a piece before it");
    double units = kind->pathLength * (Stretched(*kind) ? std::stod(p.length) : 1.0);
    double pieceSpeed = p.lasttime > 0 ? units / (p.lasttime / 1000.0) : 0.0;
    // Half a percent leaves room for rounded times and lengths: at speed 10, 5 units in 500 ms
    // passes, 5.1 units (10.2 units/s) does not.
    if (std::fabs(pieceSpeed - speed) > speed * 0.005)
      fault(at + ": runs at " + std::to_string(pieceSpeed) + " units/s, not " + std::to_string(speed));
  }
  if (std::lround(songSeconds * 1000.0) != pieces.back().time)
    fault("the last piece starts at " + Ms(pieces.back().time) +
          " ms, not where the song ends (" + std::to_string(std::lround(songSeconds * 1000.0)) + " ms)");

  // The last piece starting strictly before `ms`: with starts 0, 500 and 1000, a cube at 1000
  // belongs to piece 1. Gives 0 when none does.
  auto pieceAt = [&](double ms) {
    std::size_t k = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (pieces[i].time < ms) k = i;
    return k;
  };
  SwayPlan plan;
  double lastTime = -1;
  for (std::size_t i = 0; i < level.cubes.size(); ++i) {
    const WrittenCube& c = level.cubes[i];
    std::string at = "cube " + std::to_string(i) + " (" + c.type + " at " + std::to_string(c.time) + " ms)";
    if (c.time < lastTime) fault(at + ": out of time order");
    lastTime = c.time;
    if (c.time <= pieces.front().time) fault(at + ": at or before the first piece's start");
    const PieceKind* kind = FindPieceKind(pieces[pieceAt(c.time)].type);
    // An unknown kind was already reported in the piece walk.
    if (kind && !TakesCubes(*kind)) fault(at + ": on a " + kind->type + " piece, off the feet's line");
    if (c.type != "dead") {
      float lateral = FeetModel::LateralOf(float(c.location));
      if (std::fabs(lateral) > FeetModel::SwayReach) fault(at + ": beyond the sway's reach");
      // Asked before AddPickup, so the rate is measured from the earlier pickups. A faulted pickup
      // still joins the plan.
      if (plan.RateTo(float(c.time / 1000.0), lateral) > FeetModel::MaxSwayRate)
        fault(at + ": needs the sway to move faster than a finger can");
      plan.AddPickup(float(c.time / 1000.0), lateral);
    }
  }
  for (std::size_t i = 0; i < level.cubes.size(); ++i) {
    const WrittenCube& c = level.cubes[i];
    if (c.type != "dead") continue;
    // Looks at this one moment, while the laying also keeps 0.15 s either side clear.
    float sway = plan.SwayAt(float(c.time / 1000.0));
    if (FeetModel::Touches(sway, FeetModel::LateralOf(float(c.location))))
      fault("cube " + std::to_string(i) + " (dead at " + std::to_string(c.time) +
            " ms): lies under the feet of a run that collects every pickup");
  }
  return faults;
}

}  // namespace content
