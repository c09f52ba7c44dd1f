// The state the browser page hands to its driver: empty before the game loads, the start
// screen after, during a run the track time, the sway and the feet following a drag, and the
// runner's state from standing to skating to meeting an obstacle.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>  // reading the text back

#include "game/autoplay/level_run.h"
#include "game/autoplay/state_report.h"
#include "game/data/cube_data.h"
#include "game/data/game_data_manager.h"
#include "game/flow/game_manager.h"
#include "game/runner/feet_model.h"
#include "game/runner/sway_plan.h"
#include "game/support/shipped_game.h"

namespace {
using Kind = engine::InputEvent::Kind;

engine::InputEvent At(int64_t frame, Kind kind, float x) { return {frame, kind, {x, 600.0f}, 0, 0, {}}; }
}  // namespace

TEST(StateReport, EmptyBeforeTheGameThenTheStartScreenThenARunFollowingTheDrag) {
  testing_support::ShippedGame game;
  EXPECT_EQ(ReadStateReport(0).screen, "");
  ASSERT_EQ(game.Load(), "");
  game.Runtime().Frame(1.0f / 60.0f);
  const StateReport start = ReadStateReport(1);
  EXPECT_EQ(start.screen, "StartUI");
  EXPECT_EQ(start.level, 1);
  EXPECT_EQ(start.runSeconds, 0.0);
  EXPECT_EQ(start.songSeconds, 0.0);
  EXPECT_EQ(start.sway, 0.0);
  EXPECT_EQ(start.runner, "Stay");

  // A drag to the right early in the run, then 2 s of play.
  LevelRunOptions options;
  options.level = 1;
  options.maxSeconds = 2.0;
  options.script.push_back(At(3, Kind::PointerDown, 200.0f));
  for (int f = 4; f < 20; ++f) options.script.push_back(At(f, Kind::PointerMove, 200.0f + 10.0f * (f - 3)));
  options.script.push_back(At(20, Kind::PointerUp, 360.0f));
  const LevelRunReport run = PlayLevel(game.Runtime(), options);
  ASSERT_EQ(run.result, "timeout") << FormatReport(run);
  const StateReport during = ReadStateReport(run.frames);
  EXPECT_EQ(during.screen, "GameUI");
  EXPECT_NEAR(during.runSeconds, 2.0, 0.05);
  EXPECT_GT(during.songSeconds, 1.0);  // the headless song keeps frame time, from its start's arrival
  EXPECT_GT(during.sway, start.sway);
  EXPECT_GT(during.x, start.x);
  EXPECT_EQ(during.runner, "Move");

  const auto text = nlohmann::json::parse(StateReportJson(during));
  EXPECT_EQ(text.at("screen"), "GameUI");
  EXPECT_EQ(text.at("frames"), run.frames);
  EXPECT_DOUBLE_EQ(text.at("x").get<double>(), during.x);
  EXPECT_DOUBLE_EQ(text.at("runSeconds").get<double>(), during.runSeconds);
  EXPECT_DOUBLE_EQ(text.at("songSeconds").get<double>(), during.songSeconds);
  EXPECT_EQ(text.at("runner"), "Move");
}

TEST(StateReport, TheRunnerMeetingAnObstacleReadsFailAndItsTrackTimeStaysThere) {
  testing_support::ShippedGame game;
  ASSERT_EQ(game.Load(), "");
  GameManager::ins()->SelectLevel(2);
  SwayPlan intoIt;
  for (const auto& cube : GameDataManager::ins()->Get<CubeData>()->CubeList)
    if (cube->type == "dead") {
      intoIt.AddPickup(cube->time / 1000.0f, FeetModel::LateralOf(cube->location));
      break;
    }
  LevelRunOptions options;
  options.level = 2;
  options.autoplay = true;
  options.plan = &intoIt;
  const LevelRunReport run = PlayLevel(game.Runtime(), options);
  ASSERT_EQ(run.result, "fail") << FormatReport(run);
  const StateReport crashed = ReadStateReport(run.frames);
  EXPECT_EQ(crashed.runner, "Fail");
  EXPECT_NEAR(crashed.runSeconds, run.runSeconds, 0.05);
  for (int i = 0; i < 10; ++i) game.Runtime().Frame(1.0f / 60.0f);
  EXPECT_EQ(ReadStateReport(run.frames + 10).runSeconds, crashed.runSeconds);
}
