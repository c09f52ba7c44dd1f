// The formulas by which track pieces move the runner and cubes sit on the track: linear
// interpolation clamped to 0..1, the arc of a curved piece, the dip's circle and the flight's
// somersault. Angles are degrees; sines and cosines take degrees times 0.017453292, as the
// tables were made for.
//
// Each formula is written once, for any number type: the pieces run it in float (the game's
// numbers, DegToRad as above) and the content writers in double (the piece templates' end
// nodes and the road meshes laid along the same path, degrees times pi / 180), so the track
// drawn is the track run. A function's number type is named, never deduced: ArcLocalPoint(10,
// 90, f) is the game's float one, ArcLocalPoint<double>(...) the writers'.
#pragma once

#include <algorithm>    // clamp
#include <cmath>        // sin, cos, fabs
#include <numbers>      // pi
#include <type_traits>  // the named number type

#include <glm/vec3.hpp>  // points

namespace TrackMath {

constexpr float DegToRad = 0.017453292f;

template <class T = float>
using Number = std::type_identity_t<T>;
template <class T = float>
using Point = glm::vec<3, T, glm::defaultp>;

// Degrees in radians: the tables' factor in float, pi / 180 in double.
template <class T = float>
T Radians(Number<T> degrees) {
  if constexpr (std::is_same_v<T, float>) return degrees * DegToRad;
  else return degrees * std::numbers::pi_v<T> / T(180);
}

template <class T = float>
T Clamp01(Number<T> f) { return std::clamp(f, T(0), T(1)); }
template <class T = float>
T Lerp(Number<T> a, Number<T> b, Number<T> f) { return a + (b - a) * Clamp01<T>(f); }  // f clamped to 0..1
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float f);

// +1 for a right-hand arc (euler > 0), -1 otherwise (0 counts as left).
template <class T = float>
T ArcSide(Number<T> euler) { return euler > T(0) ? T(1) : T(-1); }
// The turned angle of an arc at progress f: 0 to |euler|.
template <class T = float>
T ArcAngle(Number<T> euler, Number<T> f) { return Lerp<T>(T(0), std::fabs(euler), f); }
// The point of an arc of `radius` at progress f, in the frame of the piece's start node.
template <class T = float>
Point<T> ArcLocalPoint(Number<T> radius, Number<T> euler, Number<T> f) {
  const T theta = Radians<T>(ArcAngle<T>(euler, f));
  const T s = ArcSide<T>(euler);
  return {s * (radius - radius * std::cos(theta)), T(0), radius * std::sin(theta)};
}
// The arc's direction at progress f (unit length).
template <class T = float>
Point<T> ArcTangent(Number<T> euler, Number<T> f) {
  const T theta = Radians<T>(ArcAngle<T>(euler, f));
  return {ArcSide<T>(euler) * std::sin(theta), T(0), std::cos(theta)};
}

// The dip's angle on its circle at progress f: from 180 + e/2 to 180 - e/2.
template <class T = float>
T DipAngle(Number<T> euler, Number<T> f) { return Lerp<T>(T(180) + euler / T(2), T(180) - euler / T(2), f); }
// The height of the dip's centre over its ends: the circle through both ends of the chord.
template <class T = float>
T DipCentreHeight(Number<T> radius, Number<T> euler) { return radius * std::cos(Radians<T>(euler / T(2))); }
// The model's height on a dip whose centre is at `centreHeight`.
template <class T = float>
T DipHeight(Number<T> centreHeight, Number<T> radius, Number<T> euler, Number<T> f) {
  return centreHeight + radius * std::cos(Radians<T>(DipAngle<T>(euler, f)));
}
// How fast that height changes with progress f.
template <class T = float>
T DipRise(Number<T> radius, Number<T> euler, Number<T> f) {
  return radius * std::sin(Radians<T>(DipAngle<T>(euler, f))) * Radians<T>(euler);
}

// An angle read back from a node (0..360) as a signed one, in -180..180: 346 is -14.
float SignedAngle(float degrees);
// The flight's pitch at progress f: from the model's pitch at entry to a full turn (360), one
// forward somersault. The entry pitch is taken signed: a ramp leaves the model 14 degrees nose
// up, which reads back as 346, and the turn from there to 360 would only level it out; from
// -14 it is the somersault, 374 degrees.
float FlightPitch(float entryPitch, float f);

}  // namespace TrackMath
