// The formulas by which track pieces move the runner and cubes sit on the track: linear
// interpolation clamped to 0..1, the arc of a curved piece, the dip's circle and the flight's
// somersault. Angles are degrees; sines and cosines take degrees times 0.017453292, as the
// tables were made for.
#pragma once

#include <glm/vec3.hpp>  // points

namespace TrackMath {

constexpr float DegToRad = 0.017453292f;

float Clamp01(float f);
float Lerp(float a, float b, float f);  // f clamped to 0..1
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float f);

// +1 for a right-hand arc (euler > 0), -1 otherwise (0 counts as left).
float ArcSide(float euler);
// The turned angle of an arc at progress f: 0 to |euler|.
float ArcAngle(float euler, float f);
// The point of an arc of `radius` at progress f, in the frame of the piece's start node.
glm::vec3 ArcLocalPoint(float radius, float euler, float f);

// The dip's angle on its circle at progress f: from 180 + e/2 to 180 - e/2.
float DipAngle(float euler, float f);
// The model's height on a dip whose centre is at `centreHeight`.
float DipHeight(float centreHeight, float radius, float euler, float f);

// An angle read back from a node (0..360) as a signed one, in -180..180: 346 is -14.
float SignedAngle(float degrees);
// The flight's pitch at progress f: from the model's pitch at entry to a full turn (360), one
// forward somersault. The entry pitch is taken signed: a ramp leaves the model 14 degrees nose
// up, which reads back as 346, and the turn from there to 360 would only level it out; from
// -14 it is the somersault, 374 degrees.
float FlightPitch(float entryPitch, float f);

}  // namespace TrackMath
