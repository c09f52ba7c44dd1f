// The end screens' result and the pickups-in-a-row count, by their rules: progress rounded down
// and kept within 0..100 (a won run is 100), and a streak that a collected pickup adds to and a
// passed one still on the track ends, obstacles aside.
#include <gtest/gtest.h>

#include <vector>  // cubes

#include "game/ui/pickup_streak.h"
#include "game/ui/run_result.h"

namespace run_result_test {

TEST(RunResult, ProgressIsTheShareOfTheTrackRoundedDownWithinNoneToAllAndAllWhenWon) {
  struct Case {
    float trackMs, lastMs;
    bool won;
    int percent;
  } cases[] = {
      {0, 60000, false, 0},          {30000, 60000, false, 50},   {59900, 60000, false, 99},
      {59999, 60000, false, 99},     {60000, 60000, false, 100},  {70000, 60000, false, 100},
      {-500, 60000, false, 0},       {12345, 60000, true, 100},   {0, 0, false, 100},
      {600, 60000, false, 1},        {599, 60000, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.trackMs << " of " << c.lastMs << (c.won ? " won" : ""));
    EXPECT_EQ(ProgressPercent(c.trackMs, c.lastMs, c.won), c.percent);
  }
}

TEST(RunResult, TheResultLinesNameTheScoreThePickupsOfAllAndThePercent) {
  const RunResult r{1850, 37, 40, 72};
  EXPECT_EQ(ScoreText(r), "1850");
  EXPECT_EQ(PickupsText(r), "Pickups 37 of 40");
  EXPECT_EQ(ProgressText(r), "72 % of the song");
}

// Cubes at 1 s steps: pickups, an obstacle at 3 s.
struct Track {
  std::vector<PickupStreak::Cube> cubes{{1000, true, true}, {2000, true, true}, {3000, false, true},
                                        {4000, true, true}, {5000, true, true}};
  void Pass(PickupStreak& s, float ms) {
    s.Pass(ms, cubes.size(), [this](std::size_t i) { return cubes[i]; });
  }
  void Collect(PickupStreak& s, std::size_t i) {
    cubes[i].stillThere = false;
    s.Collected();
  }
};

TEST(PickupStreak, CollectedPickupsCountUpAndAPickupLeftBehindEndsTheStreak) {
  struct Step {
    int collect;   // the cube collected at its time, or -1
    float passMs;  // then the track's time
    int count;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"every pickup", {{0, 1000, 1}, {1, 2000, 2}, {-1, 3200, 2}, {3, 4000, 3}, {4, 5000, 4}}},
      {"the second missed, seen once passed by the grace",
       {{0, 1000, 1}, {-1, 2000 + PickupStreak::kMissGraceMs - 1, 1}, {-1, 2000 + PickupStreak::kMissGraceMs, 0},
        {3, 4000, 1}}},
      {"the obstacle left standing ends nothing", {{0, 1000, 1}, {1, 2000, 2}, {-1, 3500, 2}}},
      {"a late look passes several at once", {{0, 1000, 1}, {-1, 9000, 0}}},
      {"the last two collected after a miss", {{-1, 2500, 0}, {3, 4000, 1}, {4, 5000, 2}, {-1, 9000, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Track track;
    PickupStreak streak;
    streak.Reset();
    for (const Step& step : c.steps) {
      if (step.collect >= 0) track.Collect(streak, static_cast<std::size_t>(step.collect));
      track.Pass(streak, step.passMs);
      EXPECT_EQ(streak.Count(), step.count) << "at " << step.passMs << " ms";
    }
  }
}

TEST(PickupStreak, ANewRunStartsFromNoneAndLooksAtTheFirstCubeAgain) {
  Track track;
  PickupStreak streak;
  track.Pass(streak, 9000);  // all passed, the first pickups still there
  streak.Collected();
  EXPECT_EQ(streak.Count(), 1);
  streak.Reset();
  EXPECT_EQ(streak.Count(), 0);
  streak.Collected();
  track.Pass(streak, 1500);  // the first pickup is looked at again: still there, so missed
  EXPECT_EQ(streak.Count(), 0);
}

}  // namespace run_result_test
