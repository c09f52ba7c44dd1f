// The shipped track pieces as built and run: each starts where the piece before it ends (a
// flight at height 0), straight pieces stretch along their own forward axis only, a speed-up
// ends at the first stop (scheduled 2.5 s after every exit of a straight piece) that finds it
// still running, a dip carries the model round its circle and a flight somersaults along the
// handed-over curve, also when a ramp has left the model tilted nose up.
#include <gtest/gtest.h>

#include <algorithm>  // the flight's highest point
#include <cmath>      // closeness of rotations, the dip's circle
#include <string>  // length factors

#include <glm/glm.hpp>  // poses

#include "engine/anim/anim_controller.h"
#include "engine/anim/curve.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/node.h"
#include "game/flow/game_manager.h"
#include "game/runner/camera_manager.h"
#include "game/runner/character_base.h"
#include "game/runner/game_setting.h"
#include "game/runner/player_manager.h"
#include "game/support/shipped_game.h"
#include "game/track/air_road.h"
#include "game/track/downhill_road.h"
#include "game/track/game_object_manager.h"
#include "game/track/normal_road.h"
#include "game/track/upward_road.h"

namespace {

class TrackPieces : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(game.Load(), ""); }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) game.Runtime().Frame(1.0f / 60.0f);
  }
  testing_support::ShippedGame game;
};

void ExpectNear(const glm::vec3& got, const glm::vec3& want, float eps, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, eps) << what;
  EXPECT_NEAR(got.y, want.y, eps) << what;
  EXPECT_NEAR(got.z, want.z, eps) << what;
}

}  // namespace

TEST_F(TrackPieces, EachPieceStartsAtTheStretchedEndOfThePieceBefore) {
  GameObjectManager* world = GameObjectManager::ins();
  for (int level : {1, 2, 3}) {
    GameManager::ins()->SelectLevel(level);
    ASSERT_GT(world->RoadList->size(), 1u);
    for (std::size_t k = 0; k < world->RoadList->size(); ++k) {
      RoadBase* road = world->Road(k);
      const std::string what = "level " + std::to_string(level) + " piece " + std::to_string(k);
      engine::Node* piece = road->GetNode();
      if (k > 0) {
        // A flight sits at height 0 wherever the piece before (a ramp) ends.
        engine::Node* end = world->Road(k - 1)->RoadEnd;
        glm::vec3 want = end->Position();
        if (dynamic_cast<AirRoad*>(road)) want.y = 0.0f;
        ExpectNear(piece->Position(), want, 1e-3f, what);
        EXPECT_GT(std::fabs(glm::dot(piece->Rotation(), end->Rotation())), 0.99999f) << what;
      }
      if (!dynamic_cast<NormalRoad*>(road)) continue;
      // Straight: scaled (1, 1, length), so its end lies `length` times as far ahead as the
      // template's and not one bit to the side.
      const float length = std::stof(road->Data()->length);
      ExpectNear(piece->LocalScale(), {1.0f, 1.0f, length}, 1e-5f, what);
      const glm::vec3 endLocal = piece->InverseTransformPoint(road->RoadEnd->Position());
      const glm::vec3 offset = road->RoadEnd->Position() - road->RoadStart->Position();
      const glm::vec3 startLocal = piece->InverseTransformPoint(road->RoadStart->Position());
      EXPECT_NEAR(glm::dot(offset, piece->Forward()), length * (endLocal.z - startLocal.z), 1e-3f) << what;
      EXPECT_NEAR(glm::dot(offset, piece->Right()), endLocal.x - startLocal.x, 1e-3f) << what;
    }
  }
}

TEST_F(TrackPieces, ASpeedUpEndsAtTheFirstScheduledStopThatFindsItRunning) {
  GameManager::ins()->SelectLevel(1);
  GameObjectManager* world = GameObjectManager::ins();
  NormalRoad* before = nullptr;
  NormalRoad* fast = nullptr;
  for (std::size_t k = 1; k < world->RoadList->size() && !fast; ++k) {
    auto* road = dynamic_cast<NormalRoad*>(world->Road(k));
    if (road && road->Data()->speedup) {
      before = dynamic_cast<NormalRoad*>(world->Road(k - 1));
      fast = road;
    }
  }
  ASSERT_NE(fast, nullptr) << "level 1 has no straight speed-up piece after a straight one";
  ASSERT_NE(before, nullptr);
  ASSERT_NE(fast->speedup, nullptr);
  CharacterBase* runner = PlayerManager::ins()->currentCharacter();
  engine::Node* rig = CameraManager::ins()->GetNode();
  const glm::vec3 normalPose = GameSetting::ins()->GetCamera(CameraTrans::Normal).cameraPos;
  const glm::vec3 fastPose = GameSetting::ins()->GetCamera(CameraTrans::SpeedUp).cameraPos;
  auto glow = [&] { return fast->speedup->GetBehaviour<engine::MeshRenderer>()->SharedMaterial()->GetFloat("_IsSpeed"); };

  // Leaving the straight piece before schedules a stop; entering the speed-up piece starts it.
  before->Enter();
  before->Exit();
  fast->Enter();
  EXPECT_EQ(runner->Ani()->CurrentState(1), "speedUp");
  EXPECT_TRUE(runner->SpeedUpEffect->ShownSelf());
  EXPECT_EQ(glow(), 1.0f);
  Run(1.0f);
  ExpectNear(rig->LocalPosition(), fastPose, 1e-3f, "speed-up pose");
  Run(1.4f);  // 2.4 s after the exit before: still on
  EXPECT_EQ(runner->Ani()->CurrentState(1), "speedUp");
  // The stop of the piece before ends it while the runner is still on the speed-up piece.
  Run(0.2f);
  EXPECT_EQ(runner->Ani()->CurrentState(1), "speedUp2");
  EXPECT_FALSE(runner->SpeedUpEffect->ShownSelf());
  Run(0.85f);
  ExpectNear(rig->LocalPosition(), normalPose, 1e-3f, "normal pose");
  EXPECT_EQ(glow(), 1.0f);  // the marker glows until the piece is left
  fast->Exit();
  EXPECT_EQ(glow(), 0.0f);

  // A stop that finds the speed-up already ended (a flight's landing plays "speedUp2") does
  // nothing, not even hiding the effect.
  fast->Enter();
  fast->Exit();
  runner->Ani()->Play("speedUp2", 1);
  Run(2.6f);
  EXPECT_NE(runner->Ani()->CurrentState(1), "speedUp");
  EXPECT_TRUE(runner->SpeedUpEffect->ShownSelf());
  ExpectNear(rig->LocalPosition(), fastPose, 1e-3f, "pose kept");
}

TEST_F(TrackPieces, ADipCarriesTheModelRoundItsCircleAndAFlightSomersaultsAlongTheHandedCurve) {
  GameManager::ins()->SelectLevel(1);
  GameObjectManager* world = GameObjectManager::ins();
  DownhillRoad* dip = nullptr;
  AirRoad* flight = nullptr;
  RoadBase* beforeFlight = nullptr;
  for (std::size_t k = 0; k < world->RoadList->size(); ++k) {
    if (auto* d = dynamic_cast<DownhillRoad*>(world->Road(k)); d && !dip) dip = d;
    if (auto* a = dynamic_cast<AirRoad*>(world->Road(k)); a && !flight && k > 0) {
      flight = a;
      beforeFlight = world->Road(k - 1);
    }
  }
  ASSERT_NE(dip, nullptr) << "level 1 has no dip";
  ASSERT_NE(flight, nullptr) << "level 1 has no flight after another piece";
  CharacterBase* runner = PlayerManager::ins()->currentCharacter();
  engine::Node* root = runner->GetNode();
  engine::Node* model = runner->PlayerObj;

  // The dip (radius 12, 60 degrees): the model's height is on the circle's lower part round
  // Center, level with the track at both ends; it pitches nose down, level, then nose up.
  // Steps of a quarter of the piece's time, from entry.
  {
    const float quarter = dip->Duration() / 4.0f;
    const float c30 = std::cos(glm::radians(30.0f)), s30 = 0.5f;
    const float centre = dip->Center->Position().y;
    struct Case {
      float height, noseY;  // the model's height below Center's, its forward axis' height
    } cases[] = {{-12 * c30, -s30},
                 {-12 * std::cos(glm::radians(15.0f)), -std::sin(glm::radians(15.0f))},
                 {-12, 0},
                 {-12 * std::cos(glm::radians(15.0f)), std::sin(glm::radians(15.0f))},
                 {-12 * c30, s30}};
    dip->Enter();
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE("dip at quarter " + std::to_string(i));
      dip->Move(i == 0 ? 0.0f : quarter);
      EXPECT_NEAR(model->Position().y - centre, cases[i].height, 1e-3f);
      EXPECT_NEAR(model->Forward().y, cases[i].noseY, 1e-3f);
      EXPECT_NEAR(model->Position().x, root->Position().x, 1e-3f);
      EXPECT_NEAR(model->Position().z, root->Position().z, 1e-3f);
    }
    EXPECT_NEAR(model->Position().y, 0.0f, 1e-3f);  // the dip ends where the track goes on
    dip->Exit();
  }

  // The flight: ten times the curve the piece before handed over, one forward somersault
  // from the model's pitch at entry to a full turn, and a landing on the end node.
  {
    beforeFlight->Enter();
    beforeFlight->Exit();
    const auto curve = world->Curve();
    ASSERT_NE(curve, nullptr);
    model->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    runner->SpeedUpEffect->SetShown(true);  // a speed-up on before the flight: the landing ends it
    flight->Enter();
    EXPECT_EQ(runner->Ani()->CurrentState(3), "fly");
    const float quarter = flight->Duration() / 4.0f;
    const float upY[] = {1, 0, -1, 0, 1};  // the model's up axis: upright, on its nose, upside down...
    float highest = 0.0f;
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE("flight at quarter " + std::to_string(i));
      flight->Move(i == 0 ? 0.0f : quarter);
      EXPECT_NEAR(root->Position().y, 10.0f * curve->Evaluate(i / 4.0f), 1e-3f);
      EXPECT_NEAR(model->Up().y, upY[i], 1e-3f);
      highest = std::max(highest, root->Position().y);
    }
    EXPECT_GT(highest, 1.0f);                       // it does leave the ground
    EXPECT_NEAR(root->Position().y, 0.0f, 1e-3f);   // and comes down level with the track
    flight->Exit();
    ExpectNear(root->Position(), flight->RoadEnd->Position(), 1e-4f, "landing");
    EXPECT_EQ(runner->Ani()->CurrentState(3), "flyEnd");
    EXPECT_EQ(runner->Ani()->CurrentState(1), "speedUp2");
    EXPECT_FALSE(runner->SpeedUpEffect->ShownSelf());
  }
}

// Level 1's ramp tilts the model 14 degrees nose up, which reads back as 346. The flight after
// it turns the model from there forward through one somersault to level: 374 degrees, at
// quarter points -14, 79.5, 173, 266.5 and 360, the same from a level or a nose-down entry.
TEST_F(TrackPieces, AFlightSomersaultsFromThePitchItWasEnteredWith) {
  GameManager::ins()->SelectLevel(1);
  GameObjectManager* world = GameObjectManager::ins();
  UpwardRoad* ramp = nullptr;
  AirRoad* flight = nullptr;
  for (std::size_t k = 1; k < world->RoadList->size() && !flight; ++k) {
    flight = dynamic_cast<AirRoad*>(world->Road(k));
    ramp = dynamic_cast<UpwardRoad*>(world->Road(k - 1));
  }
  ASSERT_NE(flight, nullptr) << "level 1 has no flight";
  ASSERT_NE(ramp, nullptr) << "level 1's flight does not follow a ramp";
  CharacterBase* runner = PlayerManager::ins()->currentCharacter();
  engine::Node* model = runner->PlayerObj;
  struct Case {
    const char* what;
    float entry;  // the model's pitch set before the flight; NaN: left by the ramp
    float pitch[5];
  } cases[] = {
      {"after the ramp", NAN, {-14, 79.5f, 173, 266.5f, 360}},
      {"level", 0, {0, 90, 180, 270, 360}},
      {"nose down", 20, {20, 105, 190, 275, 360}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::isnan(c.entry)) {
      ramp->Enter();
      for (float t = 0; t < ramp->Duration(); t += 1.0f / 60.0f) {
        ramp->Move(1.0f / 60.0f);
        game.Runtime().Frame(1.0f / 60.0f);  // the tilt is a tween
      }
      ramp->Exit();
      EXPECT_NEAR(model->EulerAngles().x, 346.0f, 1e-2f);
    } else {
      model->SetEulerAngles({c.entry, 0.0f, 0.0f});
    }
    flight->Enter();
    const float quarter = flight->Duration() / 4.0f;
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE("quarter " + std::to_string(i));
      flight->Move(i == 0 ? 0.0f : quarter);
      // The nose is the forward axis: down by the sine of the pitch; the up axis by its cosine.
      const float p = glm::radians(c.pitch[i]);
      EXPECT_NEAR(model->Forward().y, -std::sin(p), 1e-3f);
      EXPECT_NEAR(model->Up().y, std::cos(p), 1e-3f);
    }
    flight->Exit();
  }
}

// The level's ends, placed in its root with the pieces' own poses: the run-up ends where the
// first piece starts, the finish gate stands where the last piece starts (the run is won
// there) and the run-out goes on from the last piece's end; none is stretched with a piece.
TEST_F(TrackPieces, TheRunUpFinishGateAndRunOutStandAtTheTracksEnds) {
  GameObjectManager* world = GameObjectManager::ins();
  for (int level : {1, 2, 3}) {
    GameManager::ins()->SelectLevel(level);
    const std::string what = "level " + std::to_string(level);
    engine::Node* root = world->Road(0)->GetNode()->Parent();
    ASSERT_NE(root, nullptr);
    const RoadBase* last = world->Road(world->RoadList->size() - 1);
    struct End {
      const char* name;
      const engine::Node* at;
    };
    for (const End& e : {End{"RunUp", world->Road(0)->GetNode()}, End{"FinishGate", last->GetNode()}, End{"RunOut", last->RoadEnd}}) {
      SCOPED_TRACE(what + ", " + e.name);
      engine::Node* node = nullptr;
      for (const auto& child : root->Children())
        if (child->Name() == e.name) node = child.get();
      ASSERT_NE(node, nullptr);
      ExpectNear(node->Position(), e.at->Position(), 1e-4f, e.name);
      EXPECT_GT(std::fabs(glm::dot(node->Rotation(), e.at->Rotation())), 0.99999f);
      ExpectNear(node->LossyScale(), {1.0f, 1.0f, 1.0f}, 1e-5f, e.name);
    }
  }
}
