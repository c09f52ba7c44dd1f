// The scene decoration behaviours on a running engine: spinning and pinned nodes, the water
// under the camera, the following node, the skybox and fog set at start, and the dressed model.
#include <cmath>   // abs
#include <memory>  // meshes, materials
#include <string>  // case names
#include <vector>  // materials

#include <glm/gtc/quaternion.hpp>  // comparing rotations
#include <gtest/gtest.h>           // tests

#include "engine/render/material.h"              // sky, clothes
#include "engine/render/mesh_renderer.h"         // clothes
#include "engine/render/procedural_mesh.h"       // meshes
#include "engine/render/render_settings.h"       // skybox and fog
#include "engine/render/skinned_mesh_renderer.h" // the dressed model
#include "engine/scene/scene.h"                  // nodes
#include "game/decoration/decorations.h"         // under test
#include "game/support/game_runtime.h"           // a running engine

namespace {

void ExpectVecNear(const glm::vec3& got, const glm::vec3& want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

class Decorations : public ::testing::Test {
protected:
  testing_support::GameRuntime game;
  engine::Scene& Scene() { return game.Scene(); }
  engine::RenderSettings& Render() { return game.Runtime().GetRenderSettings(); }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) game.Runtime().Frame(dt);
  }
  // Same orientation as the engine's own Euler angles name, whichever triple the node reports.
  void ExpectSameRotation(const glm::quat& got, const glm::vec3& wantDegrees) {
    engine::Node* probe = Scene().CreateNode("probe");
    probe->SetEulerAngles(wantDegrees);
    EXPECT_GT(std::abs(glm::dot(got, probe->Rotation())), 0.99999f)
        << "not the rotation (" << wantDegrees.x << ", " << wantDegrees.y << ", " << wantDegrees.z << ")";
    Scene().Destroy(probe);
  }
};

TEST_F(Decorations, RotateTurnsAHundredDegreesASecondKeepingTiltAtAnyFrameRate) {
  struct Case {
    int frames;
    float dt;
  };
  for (const Case c : {Case{60, 1.0f / 60}, Case{30, 1.0f / 30}, Case{1, 1.0f}, Case{7, 1.0f / 7}}) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames");
    engine::Node* n = Scene().CreateNode("windmill");
    n->SetEulerAngles({10, 0, 5});
    auto* rotate = n->AddBehaviour<Rotate>();
    Frames(c.frames, c.dt);
    ExpectVecNear(rotate->angle, {10, 100, 5}, 1e-2f);
    ExpectSameRotation(n->Rotation(), {10, 100, 5});
    Scene().Destroy(n);
  }
}

TEST_F(Decorations, RotateTakesItsStartFromTheWorldPoseAndNeverWrapsTheAngle) {
  engine::Node* parent = Scene().CreateNode("hill");
  parent->SetEulerAngles({0, 90, 0});
  engine::Node* n = Scene().CreateNode("sign", parent);
  n->SetLocalEulerAngles({0, 10, 0});
  auto* rotate = n->AddBehaviour<Rotate>();
  Frames(40, 0.1f);  // four seconds: 400 degrees on top of the world yaw of 100
  EXPECT_NEAR(rotate->angle.y, 500.0f, 1e-2f);
  ExpectSameRotation(n->Rotation(), {0, 140, 0});
}

TEST_F(Decorations, BlockRotationHoldsTheNodeLevelWithTheFrameTimeAsYaw) {
  engine::Node* n = Scene().CreateNode("banner");
  n->AddBehaviour<BlockRotation>();
  n->SetEulerAngles({30, 45, 60});
  Frames(1, 0.5f);
  ExpectSameRotation(n->Rotation(), {0, 0.5f, 0});
  n->SetEulerAngles({-20, 200, 10});  // turned elsewhere: overwritten next frame
  Frames(1, 0.25f);
  ExpectSameRotation(n->Rotation(), {0, 0.25f, 0});
}

TEST_F(Decorations, WaterMoveStaysUnderTheCameraAtItsHeight) {
  engine::Node* cam = Scene().CreateNode("camera");
  cam->SetPosition({3, 7, -2});
  cam->SetEulerAngles({15, 30, 0});
  engine::Node* holder = Scene().CreateNode("sea holder");
  holder->SetPosition({100, 50, 100});
  engine::Node* water = Scene().CreateNode("water", holder);
  auto* move = water->AddBehaviour<WaterMove>();
  EXPECT_FLOAT_EQ(move->water_y, -4.5f);
  move->cam = cam;
  Frames(1, 1.0f / 60);
  ExpectVecNear(water->Position(), {3, -4.5f, -2});
  ExpectVecNear(water->LocalEulerAngles(), {0, 30, 0}, 1e-2f);

  // Once the camera is destroyed (and released at the frame's end), or without one, the water
  // stays where it was.
  Scene().Destroy(cam);
  Frames(1, 1.0f / 60);
  water->SetPosition({9, 9, 9});
  Frames(2, 1.0f / 60);
  ExpectVecNear(water->Position(), {9, 9, 9});
  move->cam = nullptr;
  Frames(1, 1.0f / 60);
  ExpectVecNear(water->Position(), {9, 9, 9});
}

TEST_F(Decorations, TrailStandsOnItsTargetKeepingItsOwnRotation) {
  engine::Node* target = Scene().CreateNode("board");
  engine::Node* n = Scene().CreateNode("sparks");
  n->SetEulerAngles({0, 45, 0});
  auto* trail = n->AddBehaviour<Trail>();
  Frames(1, 1.0f / 60);  // no target: nothing happens
  ExpectVecNear(n->Position(), {0, 0, 0});
  trail->target = target;
  target->SetPosition({1, 2, 3});
  target->SetEulerAngles({0, 90, 0});
  Frames(1, 1.0f / 60);
  ExpectVecNear(n->Position(), {1, 2, 3});
  ExpectSameRotation(n->Rotation(), {0, 45, 0});

  Scene().Destroy(target);  // released at the end of this frame; never read afterwards
  Frames(2, 1.0f / 60);
  ExpectVecNear(n->Position(), {1, 2, 3});
}

// SetSceneRender on its first frame, from a scene whose fog was set otherwise.
TEST_F(Decorations, SetSceneRenderAppliesSkyboxAndOnlyTheChosenFogValues) {
  const engine::Colour pink{0.75f, 0.48f, 0.66f, 1.0f};
  struct Case {
    std::string name;
    bool isFog;
    SceneFogMode mode;
    engine::FogMode wantMode;  // where the scene's own fog stays, the scene's mode
    float wantStart, wantEnd, wantDensity;
  };
  // The scene before: linear-less exponential-squared fog, start 1, end 2, density 0.5, red.
  const Case cases[] = {
      {"fog off", false, SceneFogMode::Exponential, engine::FogMode::ExponentialSquared, 1, 2, 0.5f},
      {"linear", true, SceneFogMode::Linear, engine::FogMode::Linear, 20, 100, 0.5f},
      {"exponential", true, SceneFogMode::Exponential, engine::FogMode::Exponential, 1, 2, 0.02f},
      {"exponential squared", true, SceneFogMode::ExponentialSquared, engine::FogMode::ExponentialSquared, 1, 2,
       0.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::FogSettings& fog = Render().fog;
    fog = {};
    fog.enabled = !c.isFog;  // so the switch is seen to change
    fog.mode = engine::FogMode::ExponentialSquared;
    fog.colour = {1, 0, 0, 1};
    fog.start = 1;
    fog.end = 2;
    fog.density = 0.5f;
    Render().skybox = nullptr;

    auto sky = std::make_shared<engine::Material>("sky");
    engine::Node* n = Scene().CreateNode("SceneRender");
    auto* set = n->AddBehaviour<SetSceneRender>();
    set->skyMaterial = sky;
    set->isFog = c.isFog;
    set->fogColor = pink;
    set->sceneFogMode = c.mode;
    Frames(1, 1.0f / 60);

    EXPECT_EQ(Render().skybox, sky);
    EXPECT_EQ(fog.enabled, c.isFog);
    EXPECT_EQ(fog.mode, c.wantMode);
    EXPECT_FLOAT_EQ(fog.start, c.wantStart);
    EXPECT_FLOAT_EQ(fog.end, c.wantEnd);
    EXPECT_FLOAT_EQ(fog.density, c.wantDensity);
    const engine::Colour wantColour = c.isFog ? pink : engine::Colour{1, 0, 0, 1};
    EXPECT_FLOAT_EQ(fog.colour.r, wantColour.r);
    EXPECT_FLOAT_EQ(fog.colour.g, wantColour.g);
    EXPECT_FLOAT_EQ(fog.colour.b, wantColour.b);

    // Once only: later changes to the settings stand.
    fog.start = 7;
    Frames(1, 1.0f / 60);
    EXPECT_FLOAT_EQ(fog.start, 7.0f);
    Scene().Destroy(n);
  }
}

TEST_F(Decorations, SetSceneRenderWithoutMaterialClearsTheSkybox) {
  Render().skybox = std::make_shared<engine::Material>("sky");
  Scene().CreateNode("SceneRender")->AddBehaviour<SetSceneRender>();
  Frames(1, 1.0f / 60);
  EXPECT_EQ(Render().skybox, nullptr);
  EXPECT_FALSE(Render().fog.enabled);
}

// A skinned model and clothes nodes carrying a mesh and one material each.
class SkinParts : public Decorations {
protected:
  engine::Node* model = Scene().CreateNode("model");
  engine::SkinnedMeshRenderer* skin = model->AddBehaviour<engine::SkinnedMeshRenderer>();
  SkinPart* part = model->AddBehaviour<SkinPart>();

  engine::Node* Clothes(const std::string& name) {
    engine::Node* n = Scene().CreateNode(name);
    auto* r = n->AddBehaviour<engine::MeshRenderer>();
    r->mesh = engine::MakeBox();
    r->materials = {std::make_shared<engine::Material>("lit"), std::make_shared<engine::Material>("lit")};
    return n;
  }
  void ExpectWearing(engine::Node* clothes) {
    const auto* r = clothes->GetBehaviour<engine::MeshRenderer>();
    EXPECT_EQ(skin->mesh, r->mesh);
    EXPECT_EQ(skin->materials, r->materials);
  }
};

TEST_F(SkinParts, SetClothesSharesMeshAndMaterialsLeavingTheClothesNodeAlone) {
  engine::Node* jacket = Clothes("jacket");
  jacket->SetPosition({4, 0, 0});
  part->SetClothes(jacket);
  EXPECT_EQ(part->currentClothes, jacket);
  ExpectWearing(jacket);
  ExpectVecNear(jacket->Position(), {4, 0, 0});
  EXPECT_TRUE(jacket->ShownSelf());
  EXPECT_NE(jacket->GetBehaviour<engine::MeshRenderer>()->mesh, nullptr);
}

TEST_F(SkinParts, ResetClothesPutsBackTheDefaultOrUndresses) {
  engine::Node* jacket = Clothes("jacket");
  engine::Node* shirt = Clothes("shirt");
  part->SetClothes(jacket);

  part->ResetClothes();  // no default: nothing worn
  EXPECT_EQ(part->currentClothes, nullptr);
  EXPECT_EQ(skin->mesh, nullptr);
  EXPECT_TRUE(skin->materials.empty());

  part->defaultClothes = shirt;
  part->SetClothes(jacket);
  part->ResetClothes();
  EXPECT_EQ(part->currentClothes, shirt);
  ExpectWearing(shirt);
}

}  // namespace
