// Trails, particle bursts and skinned meshes, stepped through the runtime's frames on the
// headless renderer.
#include <filesystem>  // data folder
#include <memory>      // shared meshes and materials
#include <string>      // names
#include <unistd.h>    // getpid

#include <gtest/gtest.h>  // tests

#include "engine/app/runtime.h"                   // frames
#include "engine/core/log.h"                      // expected error lines
#include "engine/render/camera.h"                 // the point of view
#include "engine/render/headless_renderer.h"      // the renderer twin
#include "engine/render/particle_burst.h"         // under test
#include "engine/render/procedural_mesh.h"        // shapes
#include "engine/render/scene_renderer.h"         // the rendering stage
#include "engine/render/skinned_mesh_renderer.h"  // under test
#include "engine/render/trail_renderer.h"         // under test

namespace {
struct EffectsRig {
  engine::RuntimeConfig config;
  std::unique_ptr<engine::Runtime> runtime;
  engine::HeadlessRenderer headless;
  engine::SceneRenderer renderer{headless};
  std::shared_ptr<engine::Material> glow = std::make_shared<engine::Material>("unlit");

  EffectsRig() {
    config.paths.persistentData = std::filesystem::temp_directory_path() / ("beatskate-fx-" + std::to_string(::getpid()));
    runtime = std::make_unique<engine::Runtime>(config);
    runtime->AddSystem(engine::FrameStage::Rendering, &renderer);
    engine::Node* eye = Scene().CreateNode("camera");
    eye->SetPosition({0, 2, -10});
    eye->AddBehaviour<engine::Camera>();
    glow->SetBlend(engine::BlendMode::Additive);
  }
  ~EffectsRig() {
    runtime->RemoveSystem(&renderer);
    runtime.reset();
    std::filesystem::remove_all(config.paths.persistentData);
  }
  engine::Scene& Scene() { return runtime->GetScene(); }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) runtime->Frame(dt);
  }
};

TEST(TrailRenderer, KeepsRecentPositionsAsAFadingRibbonAndClears) {
  EffectsRig rig;
  engine::Node* foot = rig.Scene().CreateNode("foot");
  auto* trail = foot->AddBehaviour<engine::TrailRenderer>();
  trail->material = rig.glow;
  trail->time = 0.35f;
  trail->startWidth = 0.4f;
  rig.Frames(1);
  EXPECT_EQ(trail->PointCount(), 1u);
  EXPECT_TRUE(trail->Ribbon()->indices.empty());  // one point makes no ribbon
  for (int i = 1; i <= 6; ++i) {  // one unit a frame along +z
    foot->SetPosition({0, 0, static_cast<float>(i)});
    rig.Frames(1);
  }
  // Points older than 0.35 s are gone: the node now, and 0.1, 0.2 and 0.3 s ago.
  EXPECT_EQ(trail->PointCount(), 4u);
  const auto& ribbon = *trail->Ribbon();
  ASSERT_EQ(ribbon.vertices.size(), 8u);
  EXPECT_EQ(ribbon.indices.size(), 18u);
  EXPECT_FLOAT_EQ(ribbon.vertices.back().position.z, 6.0f);
  EXPECT_NEAR(glm::distance(ribbon.vertices[6].position, ribbon.vertices[7].position), 0.4f, 1e-4f);  // full width at the node
  EXPECT_GT(ribbon.vertices[7].colour.a, ribbon.vertices[1].colour.a);  // fading towards the tail
  EXPECT_EQ(rig.headless.DrawList().size(), 1u);

  // Standing still adds no points, and old ones run out.
  rig.Frames(4);
  EXPECT_EQ(trail->PointCount(), 1u);

  // Disabled: not drawn and not recording; Clear forgets.
  trail->SetEnabled(false);
  foot->SetPosition({0, 0, 20});
  rig.Frames(1);
  EXPECT_TRUE(rig.headless.DrawList().empty());
  EXPECT_EQ(trail->PointCount(), 1u);
  trail->Clear();
  EXPECT_EQ(trail->PointCount(), 0u);
  trail->SetEnabled(true);
  rig.Frames(1);
  EXPECT_EQ(trail->PointCount(), 1u);  // starts again where the node is
}

TEST(ParticleBurst, PlaysOnceFromWhereItWasPlacedThenHidesItsNode) {
  EffectsRig rig;
  engine::Node* pool = rig.Scene().CreateNode("particlePool_Pool");
  engine::Node* copy = rig.Scene().CreateNode("cubeEffect", pool);
  copy->SetShown(false);
  auto* burst = copy->AddBehaviour<engine::ParticleBurst>();
  burst->material = rig.glow;
  burst->count = 12;
  burst->lifetime = 0.5f;
  EXPECT_FALSE(burst->IsPlaying());

  // Shown at local zero, then moved to the hit, as a pool spawn does, within one frame.
  copy->SetShown(true);
  copy->SetPosition({3, 1, 5});
  rig.Frames(1);
  EXPECT_TRUE(burst->IsPlaying());
  EXPECT_EQ(burst->Origin(), glm::vec3(3, 1, 5));
  EXPECT_EQ(burst->LiveParticles(), 12u);
  EXPECT_EQ(burst->Quads()->vertices.size(), 48u);
  // Moving the node afterwards does not drag the particles.
  copy->SetPosition({-50, 0, 0});
  rig.Frames(4);
  EXPECT_TRUE(copy->ShownSelf());
  EXPECT_LT(glm::distance(burst->Quads()->BoundsCentre(), glm::vec3(3, 1, 5)), 3.0f);
  rig.Frames(2);
  EXPECT_FALSE(burst->IsPlaying());
  EXPECT_FALSE(copy->ShownSelf());  // handed back
  rig.Frames(1);
  EXPECT_TRUE(rig.headless.DrawList().empty());

  // Shown again somewhere else: a new burst from there.
  copy->SetPosition({0, 0, 8});
  copy->SetShown(true);
  rig.Frames(1);
  EXPECT_EQ(burst->Origin(), glm::vec3(0, 0, 8));
  EXPECT_EQ(burst->LiveParticles(), 12u);
}

std::shared_ptr<engine::Mesh> TwoJointStrip() {
  auto m = engine::MakeBox({0.2f, 2.0f, 0.2f});
  m->jointNames = {"Hips", "Spine"};
  m->inverseBind = {glm::mat4(1.0f), glm::mat4(1.0f)};
  for (const auto& v : m->vertices) {
    const bool upper = v.position.y > 0;
    m->joints.emplace_back(upper ? 1 : 0, 0, 0, 0);
    m->weights.emplace_back(1, 0, 0, 0);
  }
  m->Changed();
  return m;
}

TEST(SkinnedMeshRenderer, HandsTheBackendOneMatrixPerJointFromTheJointNodes) {
  EffectsRig rig;
  engine::Node* body = rig.Scene().CreateNode("Body");
  body->SetPosition({0, 0, 5});
  engine::Node* hips = rig.Scene().CreateNode("Hips", body);
  engine::Node* spine = rig.Scene().CreateNode("Spine", hips);
  spine->SetLocalPosition({0, 1, 0});
  // The skinned node stands beside the skeleton, as imported characters have it.
  auto* skin = rig.Scene().CreateNode("Mesh", body)->AddBehaviour<engine::SkinnedMeshRenderer>();
  skin->mesh = TwoJointStrip();
  skin->materials = {std::make_shared<engine::Material>("lit")};
  rig.Frames(1);
  ASSERT_TRUE(skin->JointsBound());
  ASSERT_EQ(rig.headless.DrawList().size(), 1u);
  EXPECT_TRUE(rig.headless.DrawList()[0].skinned);
  const auto& joints = rig.renderer.LastFrame().opaque[0].joints;
  ASSERT_EQ(joints.size(), 2u);
  EXPECT_EQ(glm::vec3(joints[1][3]), glm::vec3(0, 1, 5));  // the spine's world pose

  spine->SetLocalPosition({0, 2, 0});  // animating the joint moves the matrix
  rig.Frames(1);
  EXPECT_EQ(glm::vec3(rig.renderer.LastFrame().opaque[0].joints[1][3]), glm::vec3(0, 2, 5));

  rig.Scene().Destroy(spine);  // a joint gone: drawn rigidly from then on, nothing dangles
  rig.Frames(2);
  EXPECT_FALSE(skin->JointsBound());
  ASSERT_EQ(rig.headless.DrawList().size(), 1u);
  EXPECT_FALSE(rig.headless.DrawList()[0].skinned);
}

TEST(SkinnedMeshRenderer, AMissingJointDrawsRigidlyWithOneLine) {
  engine::LogCapture log;
  EffectsRig rig;
  engine::Node* body = rig.Scene().CreateNode("Body");
  body->SetPosition({0, 0, 5});
  rig.Scene().CreateNode("Hips", body);
  auto* skin = body->AddBehaviour<engine::SkinnedMeshRenderer>();
  skin->mesh = TwoJointStrip();
  skin->materials = {std::make_shared<engine::Material>("lit")};
  rig.Frames(3);
  EXPECT_FALSE(skin->JointsBound());
  ASSERT_EQ(rig.headless.DrawList().size(), 1u);
  EXPECT_FALSE(rig.headless.DrawList()[0].skinned);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"render: skinned mesh on \"Body\" finds no joint \"Spine\"; drawn unskinned"});
}
}  // namespace
