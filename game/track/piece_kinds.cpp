#include "game/track/piece_kinds.h"

#include <cmath>    // sqrt, fabs
#include <numbers>  // pi

namespace {
double ArcLength(double radius, double euler) { return radius * std::fabs(euler) * std::numbers::pi / 180.0; }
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
