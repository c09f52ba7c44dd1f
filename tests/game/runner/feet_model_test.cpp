/*
 * Sways between 0 and 1 must put the feet on every half-lane location from -2 to 2, touching what
 * lies there and clearing what is two lanes off but not one; a SwayPlan must then join such sways
 * in straight lines over time.
 */
#include <gtest/gtest.h>

#include "game/runner/feet_model.h"
#include "game/runner/sway_plan.h"

TEST(FeetModel, SwayReachesEveryLaneAndTouchesWhatItCarriesTheFeetOver) {
  EXPECT_FLOAT_EQ(FeetModel::BodyOffset(0), -FeetModel::SwayReach);
  EXPECT_FLOAT_EQ(FeetModel::BodyOffset(1), FeetModel::SwayReach);
  EXPECT_FLOAT_EQ(FeetModel::BodyOffset(2), FeetModel::SwayReach);  // clamped
  for (float location = -2; location <= 2; location += 0.5f) {
    float lateral = FeetModel::LateralOf(location);
    float sway = FeetModel::SwayFor(lateral);
    EXPECT_NEAR(FeetModel::BodyOffset(sway), lateral, 1e-5f) << location;
    EXPECT_TRUE(FeetModel::Touches(sway, lateral)) << location;
    // Two lanes away the feet keep the obstacle clearance; one lane away they do not.
    const float side = location <= 0 ? 1.0f : -1.0f;
    EXPECT_TRUE(FeetModel::Clears(sway, lateral + side * 2 * FeetModel::LaneWidth)) << location;
    EXPECT_FALSE(FeetModel::Clears(sway, lateral + side * FeetModel::LaneWidth)) << location;
  }
}

TEST(SwayPlan, StartsWhereTheRunnerStandsMovesInLinesBetweenPickupsAndRestsAfterTheLast) {
  SwayPlan plan;
  plan.AddPickup(1.0f, FeetModel::SwayReach);   // sway 1
  plan.AddPickup(2.0f, -FeetModel::SwayReach);  // sway 0
  EXPECT_FLOAT_EQ(plan.SwayAt(0.0f), 0.0f);  // where a reset runner stands
  EXPECT_FLOAT_EQ(plan.SwayAt(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(plan.SwayAt(1.5f), 0.5f);
  EXPECT_FLOAT_EQ(plan.SwayAt(9.0f), 0.0f);
  // Both legs change the sway by 1 within one second, first 0 to 1, then 1 to 0.
  EXPECT_FLOAT_EQ(plan.FastestRate(), 1.0f);
  // The last pickup leaves sway 0 at 2 s, so reaching sway 1 by 2.25 s takes 1 / 0.25 = 4 per
  // second.
  EXPECT_FLOAT_EQ(plan.RateTo(2.25f, FeetModel::SwayReach), 4.0f);
}
