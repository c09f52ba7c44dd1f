/*
 * Checks the track formulas against values worked out by hand: the point and angle along an arc,
 * the height and pitch through a dip, and the pitch of a flight. Progress is a fraction f of the
 * piece, and arcs and flights are also tried beyond the end, where the result must stay at the
 * end's value.
 */
#include <gtest/gtest.h>

#include <cmath>  // cos, sin

#include "game/track/track_math.h"

using namespace TrackMath;

TEST(TrackMath, ArcEndsWhereThePieceKindSaysAndTurnsBothWays) {
  struct Case {
    float radius, euler, f;
    glm::vec3 point;
    // Size of the turn without its sign: -90 degrees at f = 0.5 gives 45, and only the point's x
    // shows the side.
    float angle;
  };
  const float c45 = 10.0f * (1.0f - std::cos(45.0f * DegToRad)), s45 = 10.0f * std::sin(45.0f * DegToRad);
  const Case cases[] = {
      {10, 90, 1, {10, 0, 10}, 90},
      {10, -90, 1, {-10, 0, 10}, 90},
      {10, -90, 0.5f, {-c45, 0, s45}, 45},
      {10, 0, 1, {0, 0, 0}, 0},       // no turn at all counts as a left arc of nothing
      {10, 90, 1.7f, {10, 0, 10}, 90},  // clamped past the end
      {10, 90, -1, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    glm::vec3 p = ArcLocalPoint(c.radius, c.euler, c.f);
    EXPECT_NEAR(p.x, c.point.x, 1e-4f) << c.euler << " at " << c.f;
    EXPECT_NEAR(p.z, c.point.z, 1e-4f) << c.euler << " at " << c.f;
    EXPECT_NEAR(ArcAngle(c.euler, c.f), c.angle, 1e-4f);
  }
  EXPECT_EQ(ArcSide(0), -1.0f);
}

TEST(TrackMath, DipPassesItsLowestPointHalfwayAndEndsLevel) {
  const float centre = 10.0f * std::cos(30.0f * DegToRad);  // ends at height 0 with e = 60, r = 10
  EXPECT_NEAR(DipHeight(centre, 10, 60, 0), 0.0f, 1e-4f);
  EXPECT_NEAR(DipHeight(centre, 10, 60, 1), 0.0f, 1e-4f);
  // With centre at 8.66, the lowest point is 8.66 - 10 = -1.34.
  EXPECT_NEAR(DipHeight(centre, 10, 60, 0.5f), centre - 10.0f, 1e-4f);
  EXPECT_NEAR(DipAngle(60, 0) + 180.0f, 390.0f, 1e-4f);  // the model pitches 30 down at the start
  EXPECT_NEAR(DipAngle(60, 1) + 180.0f, 330.0f, 1e-4f);  // and 30 up at the end
}

TEST(TrackMath, AFlightTurnsFromItsSignedEntryPitchToAFullTurn) {
  struct Case {
    float degrees, signedDegrees;
  } angles[] = {{0, 0}, {14, 14}, {346, -14}, {180, 180}, {181, -179}, {360, 0}, {-14, -14}, {390, 30}, {-200, 160}};
  for (const Case& c : angles) EXPECT_NEAR(SignedAngle(c.degrees), c.signedDegrees, 1e-4f) << c.degrees;
  struct Flight {
    float entry, f, pitch;
  } flights[] = {{346, 0, -14}, {346, 0.5f, 173}, {346, 1, 360}, {20, 0.5f, 190}, {0, 0.25f, 90}, {346, 1.5f, 360}};
  for (const Flight& c : flights) EXPECT_NEAR(FlightPitch(c.entry, c.f), c.pitch, 1e-3f) << c.entry << " at " << c.f;
}
