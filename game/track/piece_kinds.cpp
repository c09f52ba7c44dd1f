#include "game/track/piece_kinds.h"

#include <cmath>    // sqrt, fabs, ceil
#include <numbers>  // pi

#include "engine/anim/curve.h"            // the fields registered: the pieces' curves
#include "engine/reflect/class_builder.h"  // the piece classes' registration
#include "engine/scene/node.h"             // ... and the dip's centre node
#include "game/track/air_road.h"           // the classes
#include "game/track/crooked_road.h"
#include "game/track/downhill_road.h"
#include "game/track/normal_road.h"
#include "game/track/upward_road.h"

namespace {

using engine::RegisterClass;

void RegisterNormalRoad(engine::TypeRegistry& r, const char* name) {
  RegisterClass<NormalRoad>(r, name)
      .Base<RoadBase>()
      .Field("curve", &NormalRoad::curve)
      .Method("CheckSpeedUp", &NormalRoad::CheckSpeedUp)
      .Method("CheckSpeedStop", &NormalRoad::CheckSpeedStop)
      .Method("SpeedStop", &NormalRoad::SpeedStop);
}
void RegisterAirRoad(engine::TypeRegistry& r, const char* name) {
  RegisterClass<AirRoad>(r, name).Base<RoadBase>().Method("FlyEnd", &AirRoad::FlyEnd);
}
void RegisterCrookedRoad(engine::TypeRegistry& r, const char* name) { RegisterClass<CrookedRoad>(r, name).Base<RoadBase>(); }
void RegisterDownhillRoad(engine::TypeRegistry& r, const char* name) {
  RegisterClass<DownhillRoad>(r, name)
      .Base<RoadBase>()
      .Field("Center", &DownhillRoad::Center)
      .Field("curve", &DownhillRoad::curve);
}
void RegisterUpwardRoad(engine::TypeRegistry& r, const char* name) {
  RegisterClass<UpwardRoad>(r, name).Base<RoadBase>().Field("curve", &UpwardRoad::curve);
}

double ArcLength(double radius, double euler) { return radius * std::fabs(euler) * std::numbers::pi / 180.0; }

// The kinds by motion, their table rows filled in.
PieceKind Straight(const char* type, const char* name) { return {type, name, 0, 0, 0, PieceMotion::Straight, 10, 0, 8}; }
PieceKind Flight(const char* type, const char* name) { return {type, name, 0, 0, 0, PieceMotion::Air, 10, 0, 2}; }
// An arc of `radius` turning `euler` degrees (right: positive); cubes lie along it (curvetype
// 1); its road has a cross-section every 5 degrees.
PieceKind Arc(const char* type, const char* name, float radius, float euler) {
  return {type, name, 1, radius, euler, PieceMotion::Arc, ArcLength(radius, euler), 0,
          static_cast<int>(std::ceil(std::fabs(euler) / 5.0))};
}
// A dip along `euler` degrees of a circle of `radius` whose chord is `chord` long.
PieceKind Dip(const char* type, const char* name, float radius, float euler, double chord) {
  return {type, name, 0, radius, euler, PieceMotion::Dip, chord, 0, 16};
}
// A ramp rising `rise` over `run`, the model tilted `euler` degrees (nose up: negative).
PieceKind Ramp(const char* type, const char* name, float euler, double run, double rise) {
  return {type, name, 0, 0, euler, PieceMotion::Ramp, std::sqrt(run * run + rise * rise), rise, 4};
}

}  // namespace

const std::vector<PieceMotionInfo>& PieceMotions() {
  static const std::vector<PieceMotionInfo> motions = {
      //  motion, class, its registration, the curve handed on, stretched, takes cubes, centre, wedge, flight
      {PieceMotion::Straight, "NormalRoad", RegisterNormalRoad, "Curves/Flight", true, true, false, false, false},
      {PieceMotion::Air, "AirRoad", RegisterAirRoad, nullptr, true, false, false, false, true},
      {PieceMotion::Arc, "CrookedRoad", RegisterCrookedRoad, nullptr, false, true, false, false, false},
      {PieceMotion::Dip, "DownhillRoad", RegisterDownhillRoad, "Curves/Flight", false, false, true, false, false},
      {PieceMotion::Ramp, "UpwardRoad", RegisterUpwardRoad, "Curves/RampFlight", false, false, false, true, false},
  };
  return motions;
}

const PieceMotionInfo& MotionInfo(PieceMotion motion) {
  for (const PieceMotionInfo& m : PieceMotions())
    if (m.motion == motion) return m;
  return PieceMotions().front();
}

const PieceMotionInfo& PieceKind::Motion() const { return MotionInfo(motion); }

void RegisterPieceClasses(engine::TypeRegistry& registry) {
  for (const PieceMotionInfo& m : PieceMotions()) m.registerClass(registry, m.className);
}

const std::vector<PieceKind>& PieceKinds() {
  static const std::vector<PieceKind> kinds = {
      Straight("straight", "Straight"),
      Flight("air", "Air"),
      Arc("arcRight", "ArcRight", 10, 90),
      Arc("arcLeft", "ArcLeft", 10, -90),
      Arc("bendRight", "BendRight", 20, 45),
      Arc("bendLeft", "BendLeft", 20, -45),
      // A dip along 60 degrees of a circle of radius 12: its chord is 12 units long.
      Dip("dip", "Dip", 12, 60, 12),
      // A ramp rising 2.5 units over 10: the model tilts 14 degrees nose up.
      Ramp("ramp", "Ramp", -14, 10, 2.5),
  };
  return kinds;
}

const PieceKind* FindPieceKind(const std::string& type) {
  for (const PieceKind& k : PieceKinds())
    if (k.type == type) return &k;
  return nullptr;
}

namespace {
double RampRun(const PieceKind& k) { return std::sqrt(k.pathLength * k.pathLength - k.rise * k.rise); }
}  // namespace

TrackMath::Point<double> PiecePoint(const PieceKind& k, double f) {
  using namespace TrackMath;
  switch (k.motion) {
    case PieceMotion::Arc: return ArcLocalPoint<double>(k.radius, k.euler, f);
    case PieceMotion::Dip: return {0, DipHeight<double>(DipCentreHeight<double>(k.radius, k.euler), k.radius, k.euler, f), k.pathLength * f};
    case PieceMotion::Ramp: return {0, k.rise * f, RampRun(k) * f};
    case PieceMotion::Straight:
    case PieceMotion::Air: break;
  }
  return {0, 0, k.pathLength * f};
}

TrackMath::Point<double> PieceDirection(const PieceKind& k, double f) {
  using namespace TrackMath;
  switch (k.motion) {
    case PieceMotion::Arc: return ArcTangent<double>(k.euler, f);
    case PieceMotion::Dip: return {0, DipRise<double>(k.radius, k.euler, f), k.pathLength};
    case PieceMotion::Ramp: return {0, k.rise, RampRun(k)};
    case PieceMotion::Straight:
    case PieceMotion::Air: break;
  }
  return {0, 0, 1};
}

PieceEnd PieceEndNode(const PieceKind& k) {
  using namespace TrackMath;
  switch (k.motion) {
    case PieceMotion::Arc: return {ArcLocalPoint<double>(k.radius, k.euler, 1), ArcSide<double>(k.euler) * ArcAngle<double>(k.euler, 1)};
    case PieceMotion::Ramp: return {PiecePoint(k, 1), 0};
    case PieceMotion::Dip:  // the chord's end: the model follows the circle below it
    case PieceMotion::Straight:
    case PieceMotion::Air: break;
  }
  return {{0, 0, k.pathLength}, 0};
}

TrackMath::Point<double> PieceCentre(const PieceKind& k) {
  return {0, TrackMath::DipCentreHeight<double>(k.radius, k.euler), k.pathLength / 2};
}
