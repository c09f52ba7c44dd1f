// A retry plays fair: failing at any obstacle of the shipped levels and pressing AGAIN puts
// the runner back at the start without collecting anything on the way (no pickup hidden, no
// "GetPrefect", no sound, no vibration) before the next run starts.
#include <gtest/gtest.h>

#include <memory>  // the counting platform
#include <string>  // traces

#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "game/flow/game_manager.h"
#include "game/framework/event/game_base.h"
#include "game/platform/platform_util.h"
#include "game/runner/collider_event.h"
#include "game/runner/feet_model.h"
#include "game/runner/normal_character.h"
#include "game/runner/player_manager.h"
#include "game/support/shipped_game.h"
#include "game/track/cube_base.h"
#include "game/track/game_object_manager.h"
#include "game/track/road_base.h"
#include "game/ui/game_fail_ui.h"
#include "game/ui/ui_manager.h"

namespace retry_test {

constexpr float kFrame = 1.0f / 60.0f;

class CountingPlatform : public PlatformUtil {
public:
  int vibrations = 0;
  void vibrate() override { ++vibrations; }
};

int CollectedPickups() {
  GameObjectManager* world = GameObjectManager::ins();
  int n = 0;
  for (std::size_t i = 0; i < world->CubeList->size(); ++i) {
    CubeBase* c = world->Cube(i);
    if (c->CubeInfo->type != "dead" && !c->GetNode()->ShownSelf()) ++n;
  }
  return n;
}

TEST(Retry, AgainAfterAFailAtEveryObstacleCollectsNothingBeforeTheNextRun) {
  testing_support::ShippedGame game;
  ASSERT_EQ(game.Load(), "");
  engine::Runtime& rt = game.Runtime();
  rt.Frame(kFrame);
  auto counting = std::make_unique<CountingPlatform>();
  CountingPlatform* platform = counting.get();
  PlatformUtil::Use(std::move(counting));
  auto* runner = dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());
  ASSERT_NE(runner, nullptr);
  GameFailUI* failScreen = UIManager::ins()->GetUI<GameFailUI>();
  int failPoints = 0, pickupsBeforeTheRun = 0, vibrationsBeforeTheRun = 0, pointsCollecting = 0;
  std::string firstCollecting;
  for (int level = 1; level <= 3; ++level) {
    GameManager::ins()->SelectLevel(level);
    rt.Frame(kFrame);
    GameObjectManager* world = GameObjectManager::ins();
    for (std::size_t k = 0; k < world->CubeList->size(); ++k) {
      CubeBase* obstacle = world->Cube(k);
      const CubeInfo& row = *obstacle->CubeInfo;
      if (row.type != "dead") continue;
      ++failPoints;
      const std::string where = "level " + std::to_string(level) + ", obstacle at " + row.origin.Where();
      // The run starts; the runner is put where the obstacle lies, the body swayed onto it, and
      // meets it there: by its feet, or by hand where the jump there left the model turned
      // aside (a ramp's tilt, started on the way, still running).
      GameManager::ins()->GameStart();
      runner->Move(row.time / 1000.0f);
      runner->aniStep = FeetModel::SwayFor(FeetModel::LateralOf(row.location));
      for (ColliderEvent* foot : {runner->Root_L, runner->Root_R}) foot->RestartSweep();
      rt.Frame(kFrame);
      if (runner->MoveType == CharacterMoveType::Move)
        runner->ColliderOther(*obstacle->GetNode()->GetBehaviour<engine::Collider>());
      // The fail screen comes once the crash has been seen.
      for (int i = 0; i < 60 && !failScreen->GetNode()->ShownSelf(); ++i) rt.Frame(kFrame);
      ASSERT_TRUE(failScreen->GetNode()->ShownSelf()) << where;
      // AGAIN, as the fail screen's button does, then the start screen for a few frames.
      const int vibrationsBefore = platform->vibrations;
      GameManager::ins()->GameAgain();
      for (int i = 0; i < 3; ++i) rt.Frame(kFrame);
      const int pickups = CollectedPickups(), vibrations = platform->vibrations - vibrationsBefore;
      if (pickups + vibrations > 0 && ++pointsCollecting == 1) firstCollecting = where;
      pickupsBeforeTheRun += pickups;
      vibrationsBeforeTheRun += vibrations;
    }
  }
  EXPECT_EQ(failPoints, 87);
  EXPECT_EQ(pickupsBeforeTheRun, 0) << pointsCollecting << " fail points collect; the first: " << firstCollecting;
  EXPECT_EQ(vibrationsBeforeTheRun, 0);
}

}  // namespace retry_test
