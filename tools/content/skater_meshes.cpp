#include "tools/content/skater_meshes.h"

#include <cmath>    // the rings' trigonometry
#include <numbers>  // pi
#include <vector>   // profiles

#include <glm/mat3x3.hpp>  // a surface's turn

namespace content {
namespace {

constexpr int kSweepFaces = 16;  // faces round a limb, head or helmet
constexpr int kWheelAround = 12;

// A point of a profile turned about the y axis: its distance from the axis, height, and the
// surface normal's part away from the axis and up.
struct ProfilePoint {
  double r, y, nr, ny;
};

// Where a surface of revolution goes: turned by `turn` (a rotation), then moved by `at`.
struct SweepPlace {
  glm::mat3 turn{1.0f};
  glm::vec3 at{0.0f};
};

// The band swept by profile segment lo -> hi (lo below or nearer the axis) round the y axis,
// faces looking away from it, over the angles [from, to] (radians, 0 on +x, towards +z).
void SweptBand(MeshBuilder& m, const ProfilePoint& lo, const ProfilePoint& hi, const SweepPlace& f, glm::vec4 colour,
          int segments = kSweepFaces, double from = 0, double to = 2 * std::numbers::pi) {
  auto point = [&](const ProfilePoint& p, double a) {
    return f.at + f.turn * glm::vec3(float(p.r * std::cos(a)), float(p.y), float(p.r * std::sin(a)));
  };
  auto normal = [&](const ProfilePoint& p, double a) {
    return f.turn * glm::vec3(float(p.nr * std::cos(a)), float(p.ny), float(p.nr * std::sin(a)));
  };
  for (int k = 0; k < segments; ++k) {
    const double a0 = from + (to - from) * k / segments, a1 = from + (to - from) * (k + 1) / segments;
    const glm::vec3 n[4] = {normal(lo, a0), normal(hi, a0), normal(hi, a1), normal(lo, a1)};
    m.Quad(point(lo, a0), point(hi, a0), point(hi, a1), point(lo, a1), n, colour);
  }
}

// Bands between each point of `profile` and the next.
void SweepProfile(MeshBuilder& m, const std::vector<ProfilePoint>& profile, const SweepPlace& f, glm::vec4 colour) {
  for (std::size_t i = 0; i + 1 < profile.size(); ++i) SweptBand(m, profile[i], profile[i + 1], f, colour);
}

// A quarter circle of `radius` round height `centreY`, from angle `from` to `to` (degrees, 0
// at the side, 90 straight up), in `steps` steps.
void ProfileArc(std::vector<ProfilePoint>& out, double radius, double centreY, double from, double to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const double t = (from + (to - from) * i / steps) * std::numbers::pi / 180.0;
    out.push_back({radius * std::cos(t), centreY + radius * std::sin(t), std::cos(t), std::sin(t)});
  }
}

void CapsuleInto(MeshBuilder& m, double length, double radius, glm::vec3 centre, glm::vec4 colour) {
  std::vector<ProfilePoint> p;
  ProfileArc(p, radius, -length / 2, -90, 0, 5);
  ProfileArc(p, radius, length / 2, 0, 90, 5);
  SweepProfile(m, p, {glm::mat3(1.0f), centre}, colour);
}

}  // namespace

MeshBuilder LimbMesh(double length, double radius) {
  MeshBuilder m;
  CapsuleInto(m, length, radius, glm::vec3(0.0f), glm::vec4(1.0f));
  return m;
}

MeshBuilder HeadMesh(double radius, double neckBelow) {
  MeshBuilder m;
  CapsuleInto(m, 0.0, radius, glm::vec3(0.0f), glm::vec4(1.0f));
  const double neckRadius = radius * 0.4, top = -radius * 0.6;
  CapsuleInto(m, top + neckBelow - neckRadius, neckRadius, glm::vec3(0.0f, float((top - neckBelow + neckRadius) / 2), 0.0f),
          glm::vec4(0.9f, 0.9f, 0.9f, 1.0f));
  return m;
}

MeshBuilder HelmetMesh(double radius) {
  MeshBuilder m;
  const glm::vec4 shell(1.0f), brim(0.35f, 0.35f, 0.4f, 1.0f), stripe(0.75f, 0.75f, 0.8f, 1.0f);
  std::vector<ProfilePoint> dome;
  ProfileArc(dome, radius, 0.0, -20, 90, 9);
  SweepProfile(m, dome, {}, shell);
  // A raised stripe over the crown, front to back.
  std::vector<ProfilePoint> ridge;
  ProfileArc(ridge, radius * 1.04, 0.0, 15, 90, 5);
  const SweepPlace side{glm::mat3(1.0f), glm::vec3(0.0f)};
  for (std::size_t i = 0; i + 1 < ridge.size(); ++i) {
    SweptBand(m, ridge[i], ridge[i + 1], side, stripe, 1, std::numbers::pi / 2 - 0.12, std::numbers::pi / 2 + 0.12);
    SweptBand(m, ridge[i], ridge[i + 1], side, stripe, 1, -std::numbers::pi / 2 - 0.12, -std::numbers::pi / 2 + 0.12);
  }
  // The brim: a curved shelf round the front, tipped down at its edge; faces above and below.
  const double y = -radius * 0.12, rIn = radius * 0.9, rOut = radius * 1.45, droop = radius * 0.12;
  const double from = std::numbers::pi / 2 - 0.95, to = std::numbers::pi / 2 + 0.95;
  const double t = std::atan2(droop, rOut - rIn);
  const ProfilePoint inTop{rIn, y, -std::sin(t), std::cos(t)}, outTop{rOut, y - droop, -std::sin(t), std::cos(t)};
  SweptBand(m, outTop, inTop, {}, brim, 10, from, to);
  const ProfilePoint inBottom{rIn, y - 0.01, std::sin(t), -std::cos(t)}, outBottom{rOut, y - droop - 0.01, std::sin(t), -std::cos(t)};
  SweptBand(m, inBottom, outBottom, {}, brim, 10, from, to);
  return m;
}

MeshBuilder WheelsMesh(const WheelRow& row) {
  MeshBuilder m;
  const glm::vec4 tyre(0.25f, 0.25f, 0.28f, 1.0f), hub(0.8f, 0.8f, 0.85f, 1.0f), rail(0.6f, 0.6f, 0.65f, 1.0f);
  // Turned so the profile's axis (y) lies along x: (x, y, z) -> (y, -x, z).
  const glm::mat3 alongX(glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1));
  const double w = row.width / 2, r = row.radius, rh = r * 0.45;
  for (int i = 0; i < row.count; ++i) {
    const double z = row.count == 1 ? 0.0 : -row.span / 2 + row.span * i / (row.count - 1);
    const SweepPlace f{alongX, glm::vec3(0.0f, 0.0f, float(z))};
    SweptBand(m, {r, -w, 1, 0}, {r, w, 1, 0}, f, tyre, kWheelAround);
    for (double s : {-1.0, 1.0}) {
      // The side faces: the tyre's ring and the hub, looking out along the axis.
      const ProfilePoint outer{r, s * w, 0, s}, mid{rh, s * w, 0, s}, centre{0, s * w * 1.15, 0, s};
      if (s > 0) SweptBand(m, outer, mid, f, tyre, kWheelAround), SweptBand(m, mid, centre, f, hub, kWheelAround);
      else SweptBand(m, mid, outer, f, tyre, kWheelAround), SweptBand(m, centre, mid, f, hub, kWheelAround);
    }
  }
  // The rail holding the wheels' axles, up to the boot's sole.
  const double railBottom = -r * 0.2;
  m.Box(glm::vec3(0.0f, float((railBottom + row.railTop) / 2), 0.0f),
        glm::vec3(float(row.width * 0.7), float(row.railTop - railBottom), float(row.span + 2 * r)), rail);
  return m;
}

}  // namespace content
