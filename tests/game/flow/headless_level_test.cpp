// The whole game, headless, on the shipped content: the autopilot wins every level with every
// pickup in step with the song; steering into an obstacle fails the run; the level flow and the
// saved level hold; damaged tables stop the load with the file and line (a level met later:
// level_faults_test.cpp).
#include <gtest/gtest.h>

#include <fstream>  // damaged tables in the data folder

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game/autoplay/level_run.h"
#include "game/data/cube_data.h"
#include "game/data/game_data_manager.h"
#include "game/flow/game_manager.h"
#include "game/framework/savedata/data_manager.h"
#include "game/framework/savedata/game_data.h"
#include "game/runner/feet_model.h"
#include "game/runner/sway_plan.h"
#include "game/support/shipped_game.h"

namespace {
struct Case {
  int level;
  float fps;
  int64_t awayFrame = 0;  // when set: the window loses focus at this frame of the run, for 2 s
  float width = 540;      // of the window, in window units
};
}  // namespace

TEST(HeadlessLevel, AutoplayWinsEveryLevelWithEveryPickupInStepWithTheSong) {
  // Level 2 loses focus 26.5 s in, on its ramp, with a speed-up, a tilt and a glide running:
  // the autopilot taps to go on, and the run ends as if it had never stopped.
  // Level 3 on a narrow phone at 120 Hz: the steering is the same share of the window.
  for (const Case c : {Case{1, 60}, Case{2, 60}, Case{3, 60}, Case{1, 30}, Case{2, 60, 1590}, Case{3, 120, 0, 390}}) {
    testing_support::ShippedGame game;
    ASSERT_EQ(game.Load(), "");
    game.Runtime().GetDisplay().windowSize.x = c.width;
    LevelRunOptions options;
    options.level = c.level;
    options.autoplay = true;
    options.frameTime = 1.0f / c.fps;
    if (c.awayFrame) {
      engine::InputEvent away;
      away.frame = c.awayFrame;
      away.kind = engine::InputEvent::Kind::Blur;
      engine::InputEvent back = away;
      back.frame = c.awayFrame + 2 * int64_t(c.fps);
      back.kind = engine::InputEvent::Kind::Focus;
      options.script.push_back(away);
      options.script.push_back(back);
    }
    LevelRunReport r = PlayLevel(game.Runtime(), options);
    SCOPED_TRACE(FormatReport(r) + " at " + std::to_string(int(c.fps)) + " fps, " + std::to_string(int(c.width)) +
                 " units wide" + (c.awayFrame ? ", focus lost for a while" : ""));
    EXPECT_EQ(r.result, "win");
    EXPECT_GT(r.totalPickups, 50);
    EXPECT_EQ(r.pickups, r.totalPickups);
    EXPECT_EQ(r.score, 50 * r.pickups);
    EXPECT_EQ(r.gameEndEvents, 1);
    // The frame time each piece overshoots is carried on, so the run reaches the last piece
    // within one frame of the song's end.
    EXPECT_NEAR(r.runSeconds, r.songSeconds, 1.0 / c.fps + 1e-3);
  }
}

TEST(HeadlessLevel, SteeringIntoAnObstacleFailsThereOnce) {
  testing_support::ShippedGame game;
  ASSERT_EQ(game.Load(), "");
  GameManager::ins()->SelectLevel(2);
  float obstacleTime = -1, lateral = 0;
  for (const auto& cube : GameDataManager::ins()->Get<CubeData>()->CubeList)
    if (cube->type == "dead") {
      obstacleTime = cube->time / 1000.0f;
      lateral = FeetModel::LateralOf(cube->location);
      break;
    }
  ASSERT_GT(obstacleTime, 0.0f);
  SwayPlan intoIt;
  intoIt.AddPickup(obstacleTime, lateral);
  LevelRunOptions options;
  options.level = 2;
  options.autoplay = true;
  options.plan = &intoIt;
  LevelRunReport r = PlayLevel(game.Runtime(), options);
  SCOPED_TRACE(FormatReport(r));
  EXPECT_EQ(r.result, "fail");
  EXPECT_EQ(r.gameEndEvents, 1);
  EXPECT_NEAR(r.runSeconds, obstacleTime, 0.1);
}

TEST(HeadlessLevel, NextLevelWrapsAfterThreeAndTheLevelSurvivesARestart) {
  testing_support::ShippedGame game;
  ASSERT_EQ(game.Load(), "");
  engine::Node* environment = game.Runtime().GetScene().FindNode("Environment");
  ASSERT_NE(environment, nullptr);
  EXPECT_EQ(GameData::Ins()->Level, 1);
  for (int expected : {2, 3, 1}) {
    GameManager::ins()->GameNext();
    EXPECT_EQ(GameData::Ins()->Level, expected);
    for (std::size_t i = 0; i < environment->ChildCount(); ++i) {
      engine::Node* root = environment->Child(i);
      EXPECT_EQ(root->ShownSelf(), root->Name() == std::to_string(expected)) << root->Name();
    }
  }
  EXPECT_EQ(environment->ChildCount(), 3u) << "each level is built once";
  GameManager::ins()->SelectLevel(3);
  game.Restart();
  ASSERT_EQ(game.Load(), "");
  EXPECT_EQ(GameData::Ins()->Level, 3);
  // A saved level the listing no longer holds (a removed imported level) starts level 1.
  GameData::Ins()->Level = 7;
  Vantro::SaveData::DataManager::ins()->SaveAll();
  game.Restart();
  ASSERT_EQ(game.Load(), "");
  EXPECT_EQ(GameData::Ins()->Level, 1);
}

TEST(HeadlessLevel, DamagedTablesStopTheLoadWithTheFileAndLine) {
  struct Damage {
    const char* file;
    const char* text;
    const char* says;
  };
  const Damage cases[] = {
      {"road1.csv", "h\n0,0,straight,1,0,False,4800\n1,4800,straight,x,0,False,abc\n", "road1.csv:3"},
      {"road1.csv", "h\n0,0,straight,1,0,False,4800\n1,4800,loop,1,0,False,4800\n", "road1.csv:3: piece kind \"loop\""},
      {"road1.csv", "h\n0,0,straight,1,0,False\n", "road1.csv:2"},
      {"road1.csv", "index,time,type,length,color,speedup,lasttime\n", "road1.csv"},
      {"Sunrise.csv", "h\n0,9600,-1.5,comet\n", "Sunrise.csv:2: cube type \"comet\""},
      {"road1.csv", "h\n0,0,straight,1,0,False,4800\n1,4800,straight,1,70,False,4800\n", "road1.csv:3: colour theme 70"},
      {"road1.csv", "h\n0,0,straight,1,0,False,4800\n1,4800,straight,1,0,False,NaN\n", "road1.csv:3: lasttime nan"},
      {"road1.csv", "h\n0,0,straight,1,0,False,0\n1,0,straight,1,0,False,4800\n", "road1.csv:2: lasttime 0"},
      {"road1.csv", "h\n0,0,straight,1,0,False,4800\n1,4800,straight,0,0,False,4800\n", "road1.csv:3: length \"0\""},
  };
  for (const Damage& d : cases) {
    testing_support::ShippedGame game;
    std::filesystem::create_directories(game.DataFolder());
    std::ofstream(game.DataFolder() / d.file) << d.text;
    const std::string error = game.Load();
    EXPECT_NE(error.find(d.says), std::string::npos) << d.file << ": " << error;
  }
}
