// The runner on the shipped game, one rule at a time: what a pickup does (its sound, the
// vibration, the burst a little above it), when an obstacle fails the run (not after a win,
// not with both debug switches on), the time carried into the next piece, the facing at the
// end of an arc with the camera turning along, and the trails and speed-up effect at a run's
// end and a new run's start.
#include <gtest/gtest.h>

#include <algorithm>  // max
#include <cmath>   // angles
#include <memory>  // the counting platform
#include <set>     // colours
#include <string>  // traces
#include <tuple>   // colours
#include <vector>  // bursts

#include <glm/glm.hpp>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game/audio/music_manager.h"
#include "game/audio/music_setting.h"
#include "game/autoplay/run_watch.h"
#include "game/flow/game_manager.h"
#include "game/framework/singleton/debug_setting.h"
#include "game/platform/platform_util.h"
#include "game/runner/camera_manager.h"
#include "game/runner/crash_reaction.h"
#include "game/runner/feet_model.h"
#include "game/runner/runner_shadow.h"
#include "game/runner/normal_character.h"
#include "game/runner/player_manager.h"
#include "game/support/shipped_game.h"
#include "game/track/air_road.h"
#include "game/track/crooked_road.h"
#include "game/track/cube_base.h"
#include "game/track/road_base.h"
#include "game/track/game_object_manager.h"
#include "game/ui/game_fail_ui.h"
#include "game/ui/game_win_ui.h"
#include "game/ui/ui_manager.h"

namespace runner_rules_test {

constexpr float kFrame = 1.0f / 60.0f;

class CountingPlatform : public PlatformUtil {
public:
  int vibrations = 0;
  void vibrate() override { ++vibrations; }
};

class RunnerRules : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(game.Load(), "");
    Frame();
    auto counting = std::make_unique<CountingPlatform>();
    platform = counting.get();
    PlatformUtil::Use(std::move(counting));
    watch = game.Runtime().GetScene().CreateNode("Watch")->AddBehaviour<RunWatch>();
  }
  void Frame() { game.Runtime().Frame(kFrame); }
  NormalCharacter& Runner() { return *dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter()); }
  // The first cube of level 1 of this type.
  CubeBase* FirstCube(const std::string& type) {
    GameObjectManager* world = GameObjectManager::ins();
    for (std::size_t i = 0; i < world->CubeList->size(); ++i)
      if (world->Cube(i)->CubeInfo->type == type) return world->Cube(i);
    return nullptr;
  }
  static engine::Collider& ColliderOf(CubeBase* cube) { return *cube->GetNode()->GetBehaviour<engine::Collider>(); }
  static bool Shown(engine::Behaviour* b) { return b->GetNode()->ShownSelf(); }
  // Whether a sound of the manager's plays this clip.
  static bool Playing(const std::shared_ptr<engine::AudioClip>& clip) {
    for (engine::AudioSource* s : MusicManager::ins()->_audioSourcesList)
      if (s->clip == clip && s->IsPlaying()) return true;
    return false;
  }

  testing_support::ShippedGame game;
  CountingPlatform* platform = nullptr;
  RunWatch* watch = nullptr;
};

TEST_F(RunnerRules, APickupHidesSoundsVibratesAndBurstsALittleAboveWhereItWas) {
  struct Case {
    const char* type;
    MusicType sound;
    const char* burst;
  } cases[] = {{"short", MusicType::Get, "CubeBurst"}, {"diamond", MusicType::GetDiamond, "DiamondBurst"}};
  GameManager::ins()->GameStart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CubeBase* cube = FirstCube(c.type);
    ASSERT_NE(cube, nullptr);
    const glm::vec3 at = cube->GetNode()->Position();
    const int vibrations = platform->vibrations;
    Runner().ColliderOther(ColliderOf(cube));
    EXPECT_FALSE(Shown(cube));
    EXPECT_TRUE(Playing(MusicSetting::ins()->GetMusic(c.sound)));
    EXPECT_EQ(platform->vibrations, vibrations + 1);
    engine::Node* burst = game.Runtime().GetScene().FindNode(c.burst);
    ASSERT_NE(burst, nullptr);
    EXPECT_LT(glm::distance(burst->Position(), at + glm::vec3(0.0f, 0.125f, 0.0f)), 1e-4f);
  }
}

TEST_F(RunnerRules, AnObstacleFailsARunningRunOnlyAndOnlyWithoutBothDebugSwitches) {
  struct Case {
    const char* what;
    bool debugOpen, invincible;
    CharacterMoveType before;
    bool fails;
  } cases[] = {
      {"running", false, false, CharacterMoveType::Move, true},
      {"debug open only", true, false, CharacterMoveType::Move, true},
      {"invincible only", false, true, CharacterMoveType::Move, true},
      {"debug open and invincible", true, true, CharacterMoveType::Move, false},
      {"already failed", false, false, CharacterMoveType::Fail, false},
      {"already won (the feet on the last piece)", false, false, CharacterMoveType::Win, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameManager::ins()->GameAgain();
    DebugSetting::ins()->IsOpenDebug = c.debugOpen;
    DebugSetting::ins()->IsInvincible = c.invincible;
    GameManager::ins()->GameStart();
    if (c.before == CharacterMoveType::Win) Runner().SetState(CharacterMoveType::Win);
    if (c.before == CharacterMoveType::Fail) Runner().ColliderOther(ColliderOf(FirstCube("dead")));
    const int ends = watch->gameEnds, vibrations = platform->vibrations;
    const bool failShown = Shown(UIManager::ins()->GetUI<GameFailUI>());
    Runner().ColliderOther(ColliderOf(FirstCube("dead")));
    EXPECT_EQ(watch->gameEnds, ends + (c.fails ? 1 : 0));
    EXPECT_EQ(platform->vibrations, vibrations + (c.fails ? 1 : 0));
    // The fail screen waits for the crash's reaction.
    EXPECT_EQ(Shown(UIManager::ins()->GetUI<GameFailUI>()), failShown);
    EXPECT_EQ(Runner().MoveType, c.fails ? CharacterMoveType::Fail : c.before);
    EXPECT_EQ(Runner().crash.Running(), c.fails || c.before == CharacterMoveType::Fail);
    if (c.fails) {
      for (float t = 0.0f; t < CrashReaction::kPanelDelaySeconds + kFrame; t += kFrame) Frame();
      EXPECT_TRUE(Shown(UIManager::ins()->GetUI<GameFailUI>()));
    }
    if (c.before == CharacterMoveType::Win) {
      EXPECT_TRUE(Shown(UIManager::ins()->GetUI<GameWinUI>()));
    }
  }
}

// A hit is seen before the fail screen: at every frame rate the screen shows at the first frame
// at or past the delay, the song stops at the hit, the figure is knocked back along the track and
// tipped over backwards (and collects nothing more), and the camera shakes and comes back to
// its rest pose.
TEST_F(RunnerRules, ACrashKnocksTheRunnerBackAndDownShakesTheCameraAndThenShowsTheFailScreen) {
  for (const float fps : {30.0f, 60.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    const float dt = 1.0f / fps;
    GameManager::ins()->GameAgain();
    GameManager::ins()->GameStart();
    game.Runtime().Frame(dt);
    engine::Node* camera = CameraManager::ins()->GetNode();
    const glm::vec3 rest = camera->LocalEulerAngles();
    Runner().ColliderOther(ColliderOf(FirstCube("dead")));
    EXPECT_FALSE(Playing(MusicManager::ins()->BGM)) << "the song stops at the hit";
    GameFailUI* fail = UIManager::ins()->GetUI<GameFailUI>();
    float t = 0.0f, shake = 0.0f;
    int framesToScreen = 0;
    while (!Shown(fail) && framesToScreen < 1000) {
      game.Runtime().Frame(dt);
      t += dt;
      ++framesToScreen;
      shake = std::max(shake, glm::length(camera->LocalEulerAngles() - rest));
      if (!Shown(fail)) {
        EXPECT_LT(t, CrashReaction::kPanelDelaySeconds + 1e-4f) << "the screen is late";
      }
    }
    EXPECT_GE(t, CrashReaction::kPanelDelaySeconds - 1e-4f) << "the screen came before the delay";
    EXPECT_LT(t, 1.0f);
    EXPECT_GT(shake, 0.5f) << "the camera shook";
    EXPECT_LT(glm::length(camera->LocalEulerAngles() - rest), 1e-3f) << "the camera is back at rest";
    const engine::Node* model = Runner().PlayerObj;
    EXPECT_NEAR(model->LocalPosition().z, -CrashReaction::kKnockDistance, 1e-3f) << "knocked back";
    const glm::vec3 up = model->LocalRotation() * glm::vec3(0, 1, 0);
    EXPECT_LT(up.z, -0.95f) << "tipped over backwards, its head towards the camera";
    // The knock-back sweeps the feet back over the track: a crashed run collects nothing.
    CubeBase* pickup = FirstCube("short");
    const int vibrations = platform->vibrations;
    Runner().ColliderOther(ColliderOf(pickup));
    EXPECT_TRUE(pickup->GetNode()->ShownSelf());
    EXPECT_EQ(platform->vibrations, vibrations);
    // Again stands the figure up where the run starts.
    GameManager::ins()->GameAgain();
    EXPECT_EQ(model->LocalPosition(), glm::vec3(0.0f));
    EXPECT_GT((model->LocalRotation() * glm::vec3(0, 1, 0)).y, 0.999f);
  }
}

TEST_F(RunnerRules, TheTimePastAPiecesEndCarriesTheRunnerThatFarIntoTheNext) {
  GameObjectManager* world = GameObjectManager::ins();
  RoadBase* first = world->Road(0);
  RoadBase* second = world->Road(1);
  GameManager::ins()->GameStart();
  Runner().Move(first->Duration() + 0.3f);  // one frame across the boundary
  EXPECT_EQ(Runner().index, 1);
  EXPECT_NEAR(Runner().addTime, 0.3f, 1e-4f);
  const glm::vec3 want =
      glm::mix(second->RoadStart->Position(), second->RoadEnd->Position(), 0.3f / second->Duration());
  EXPECT_LT(glm::distance(Runner().GetNode()->Position(), want), 1e-3f);
}

TEST_F(RunnerRules, AnArcEndsFacingAlongTheNextPieceWithTheCameraTurnedAlong) {
  GameObjectManager* world = GameObjectManager::ins();
  engine::Node* root = Runner().GetNode();
  engine::Node* camera = CameraManager::ins()->GetNode();
  const glm::vec3 cameraOffset = camera->LocalPosition();
  const glm::vec3 cameraLook = camera->LocalRotation() * glm::vec3(0, 0, 1);
  for (bool right : {true, false}) {
    CrookedRoad* arc = nullptr;
    for (std::size_t k = 0; k < world->RoadList->size() && !arc; ++k)
      if (auto* a = dynamic_cast<CrookedRoad*>(world->Road(k)); a && (a->Info()->euler > 0) == right) arc = a;
    ASSERT_NE(arc, nullptr) << (right ? "level 1 has no right-hand arc" : "level 1 has no left-hand arc");
    SCOPED_TRACE(arc->Data()->type);
    root->SetPosition(arc->RoadStart->Position());
    root->SetRotation(arc->RoadStart->Rotation());
    const float startYaw = root->EulerAngles().y;
    arc->Enter();
    arc->Move(arc->Duration());
    EXPECT_LT(glm::distance(root->Position(), arc->RoadEnd->Position()), 1e-3f);
    EXPECT_GT(glm::dot(root->Forward(), arc->RoadEnd->Forward()), 0.9999f);
    const float turned = std::remainder(root->EulerAngles().y - startYaw, 360.0f);
    EXPECT_NEAR(turned, arc->Info()->euler, 1e-2f) << "turned to the wrong side";
    // The camera keeps its place behind the runner and looks where the runner turned.
    EXPECT_LT(glm::distance(camera->Position(), root->TransformPoint(cameraOffset)), 1e-3f);
    EXPECT_GT(glm::dot(camera->Rotation() * glm::vec3(0, 0, 1), root->Rotation() * cameraLook), 0.9999f);
    arc->Exit();
  }
}

TEST_F(RunnerRules, TrailsAndTheSpeedUpEffectGoAtARunsEndAndANewRunStartsWithCleanTrails) {
  struct Case {
    const char* what;
    bool win;
  } cases[] = {{"a failed run", false}, {"a won run", true}};
  // Trails record where they are drawn.
  engine::HeadlessRenderer renderer;
  engine::SceneRenderer drawing(renderer);
  game.Runtime().AddSystem(engine::FrameStage::Rendering, &drawing);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameManager::ins()->GameAgain();
    GameManager::ins()->GameStart();
    for (int i = 0; i < 30; ++i) Frame();
    NormalCharacter& runner = Runner();
    ASSERT_GT(runner.Trail_L->PointCount(), 0u);
    runner.SpeedUpEffect->SetShown(true);
    if (c.win) runner.SetState(CharacterMoveType::Win);
    else runner.ColliderOther(ColliderOf(FirstCube("dead")));
    Frame();
    for (engine::TrailRenderer* trail : {runner.Trail_L, runner.Trail_R}) {
      EXPECT_FALSE(trail->Enabled());
      EXPECT_EQ(trail->PointCount(), 0u);
    }
    EXPECT_FALSE(runner.SpeedUpEffect->ShownSelf());
  }
  // Points left on a trail (drawn while the runner stood at the start) are gone when the next
  // run starts.
  GameManager::ins()->GameAgain();
  Runner().Trail_L->SetEnabled(true);
  for (int i = 0; i < 5; ++i) Frame();
  ASSERT_GT(Runner().Trail_L->PointCount(), 0u);
  GameManager::ins()->GameStart();
  EXPECT_TRUE(Runner().Trail_L->Enabled());
  EXPECT_EQ(Runner().Trail_L->PointCount(), 0u);
  game.Runtime().RemoveSystem(&drawing);
}

}  // namespace runner_rules_test

namespace runner_rules_test {

// Where the skater is on the road: the shadow under the body on the road, the landing mark
// (and no shadow) in a flight, at the flight's end across the track where the body is swayed
// to; neither once the run has crashed.
TEST_F(RunnerRules, TheShadowShowsOnTheRoadAndTheLandingMarkInAFlightWhereTheFeetComeDown) {
  NormalCharacter& runner = Runner();
  ASSERT_NE(runner.Shadow, nullptr);
  ASSERT_NE(runner.Shadow->Landing, nullptr);
  engine::Node* shadow = runner.Shadow->GetNode();
  engine::Node* landing = runner.Shadow->Landing;
  GameObjectManager* world = GameObjectManager::ins();
  std::size_t flight = 0, ground = 0;
  for (std::size_t k = 1; k < world->RoadList->size(); ++k)
    if (dynamic_cast<AirRoad*>(world->Road(k))) {
      flight = k;
      break;
    }
  ASSERT_GT(flight, 0u) << "level 1 has no flight";
  GameManager::ins()->GameStart();
  struct Case {
    const char* what;
    std::size_t piece;
    float sway;
    bool crashed;
    bool shadowShown, landingShown;
  } cases[] = {
      {"on the road, swayed left", ground, 0.1f, false, true, false},
      {"in a flight, swayed left", flight, 0.1f, false, false, true},
      {"in a flight, swayed right", flight, 0.85f, false, false, true},
      {"crashed on the road", ground, 0.5f, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runner.MoveType = c.crashed ? CharacterMoveType::Fail : CharacterMoveType::Move;
    runner.index = static_cast<int32_t>(c.piece);
    runner.aniStep = c.sway;
    runner.Shadow->Place(runner.MoveType, static_cast<std::size_t>(runner.index), runner.aniStep, *runner.GetNode());
    EXPECT_EQ(shadow->ShownSelf(), c.shadowShown);
    EXPECT_EQ(landing->ShownSelf(), c.landingShown);
    if (!c.landingShown) continue;
    const RoadBase* air = world->Road(c.piece);
    const glm::vec3 across = landing->Position() - air->RoadEnd->Position();
    EXPECT_NEAR(glm::dot(across, runner.GetNode()->Right()), FeetModel::BodyOffset(c.sway), 1e-3f);
    EXPECT_GT(across.y, 0.0f) << "the mark lies on the pad, not in it";
    EXPECT_LT(across.y, 0.1f);
    EXPECT_LT(std::fabs(glm::dot(across, runner.GetNode()->Forward())), 1e-3f) << "the mark is not at the flight's end";
  }
  // In a run the runner places them after its every step: halfway through the flight the mark
  // shows and the shadow does not.
  GameManager::ins()->GameAgain();
  GameManager::ins()->GameStart();
  Frame();
  const RoadBase* air = world->Road(flight);
  runner.Move(air->Data()->time / 1000.0f + air->Duration() / 2 - (world->Road(runner.index)->Data()->time / 1000.0f + runner.addTime));
  ASSERT_EQ(static_cast<std::size_t>(runner.index), flight);
  Frame();
  EXPECT_TRUE(landing->ShownSelf());
  EXPECT_FALSE(shadow->ShownSelf());
}

// A win throws confetti of several colours above the runner, in front of its pose.
TEST_F(RunnerRules, AWinThrowsConfettiOfSeveralColoursAboveTheRunner) {
  GameManager::ins()->GameStart();
  Frame();
  engine::Node* root = Runner().GetNode();
  Runner().SetState(CharacterMoveType::Win);
  Frame();
  std::vector<engine::ParticleBurst*> confetti;
  for (engine::ParticleBurst* b : game.Runtime().GetScene().FindBehaviours<engine::ParticleBurst>())
    if (b->GetNode()->ShownInHierarchy() && b->IsPlaying() && b->material && b->lifetime > 1.0f) confetti.push_back(b);
  ASSERT_GE(confetti.size(), 3u);
  std::set<std::tuple<float, float, float>> colours;
  for (engine::ParticleBurst* b : confetti) {
    colours.insert({b->startColour.r, b->startColour.g, b->startColour.b});
    const glm::vec3 at = root->InverseTransformPoint(b->Origin());
    EXPECT_GT(at.y, 1.0f) << "above the runner's feet";
    EXPECT_GT(at.z, 0.0f) << "ahead of the runner, where the camera looks";
  }
  EXPECT_EQ(colours.size(), confetti.size()) << "each burst in a colour of its own";
}

}  // namespace runner_rules_test
