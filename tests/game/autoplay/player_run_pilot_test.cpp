// The autopilot on the runs a player starts (the browser page's tooling): a run started with a
// tap on the start control is steered past an obstacle to every pickup, and at the win the
// finger comes off, so the end screen's button takes the next tap.
#include <gtest/gtest.h>

#include <filesystem>  // the data folder
#include <fstream>     // the short level's tables
#include <optional>    // buttons

#include "engine/app/runtime.h"
#include "game/game_session.h"
#include "game/support/shipped_game.h"

namespace player_run_pilot_test {

constexpr float kFrame = 1.0f / 60.0f;

void Step(GameSession& session) {
  session.BeforeFrame(kFrame);
  session.Runtime().Frame(kFrame);
}

void Tap(GameSession& session, const char* button) {
  const std::optional<glm::vec2> at = session.ButtonCentre(button);
  ASSERT_TRUE(at) << button;
  session.Runtime().GetInput().SetPointer(true, *at);
  Step(session);
  session.Runtime().GetInput().SetPointer(false, *at);
  Step(session);
}

TEST(PlayerRunPilot, ARunThePlayerStartsIsSteeredPastTheObstacleToEveryPickupAndTheFingerComesOffAtTheWin) {
  testing_support::ShippedGame game;
  // Level 1 in 2.4 s: pickups on the right, an obstacle where an unsteered skater goes.
  std::filesystem::create_directories(game.DataFolder());
  std::ofstream(game.DataFolder() / "road1.csv") << "index,time,type,length,color,speedup,lasttime\n"
                                                 << "0,0,straight,4.32,0,False,1200\n"
                                                 << "1,1200,straight,4.32,1,False,1200\n"
                                                 << "2,2400,straight,4.32,0,False,1200\n";
  std::ofstream(game.DataFolder() / "Sunrise.csv") << "index,time,location,type\n"
                                                   << "0,1000,1.5,short\n1,1600,-2,dead\n2,2000,1.5,diamond\n";
  ASSERT_EQ(game.Load(), "");
  GameSession& session = game.Session();
  session.AutopilotPlayerRuns(true);
  Step(session);
  Tap(session, "Start");
  std::string runner;
  for (int i = 0; i < 600 && runner != "Win" && runner != "Fail"; ++i) {
    Step(session);
    runner = session.State(0).runner;
  }
  ASSERT_EQ(runner, "Win") << "track " << session.State(0).runSeconds << " s";
  EXPECT_TRUE(session.PickupsLeft().empty());
  Step(session);
  EXPECT_FALSE(session.Runtime().GetInput().PointerHeld()) << "the finger is still down after the run";
  for (int i = 0; i < 30; ++i) Step(session);
  Tap(session, "Button");  // the win screen's NEXT
  EXPECT_EQ(session.CurrentLevel(), 2);
}

}  // namespace player_run_pilot_test
