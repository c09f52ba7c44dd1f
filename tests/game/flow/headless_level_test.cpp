#include <gtest/gtest.h>

#include "game/autoplay/level_run.h"
#include "game/support/shipped_game.h"

TEST(HeadlessLevel, AutoplayWinsLevelOneWithEveryPickup) {
  testing_support::ShippedGame game;
  ASSERT_EQ(game.Load(), "");
  LevelRunOptions options;
  options.level = 1;
  options.autoplay = true;
  LevelRunReport r = PlayLevel(game.Runtime(), options);
  std::printf("%s\n", FormatReport(r).c_str());
  EXPECT_EQ(r.result, "win");
  EXPECT_EQ(r.pickups, r.totalPickups);
  EXPECT_EQ(r.score, 50 * r.pickups);
  EXPECT_EQ(r.gameEndEvents, 1);
  EXPECT_NEAR(r.runSeconds, r.songSeconds, 1.0 / 60.0 + 1e-3);
}
