// Render components in a template: a mesh renderer with its mesh and shared material by path, a
// camera, a trail and a burst, built from one file and drawn on the headless renderer.
#include <filesystem>  // the fixture root
#include <unistd.h>    // getpid

#include <gtest/gtest.h>  // tests

#include "engine/app/runtime.h"               // the scene and frames
#include "engine/core/log.h"                  // no error lines expected
#include "engine/render/camera.h"             // read back
#include "engine/render/headless_renderer.h"  // draws counted
#include "engine/render/mesh_renderer.h"      // read back
#include "engine/render/particle_burst.h"     // read back
#include "engine/render/scene_renderer.h"     // the rendering stage
#include "engine/render/trail_renderer.h"     // read back
#include "engine/resources/resource_store.h"  // templates by path

namespace {
TEST(RenderTemplate, ComponentsAndTheirAssetsComeFromTheFile) {
  engine::RuntimeConfig config;
  config.paths.persistentData = std::filesystem::temp_directory_path() / ("beatskate-rtpl-" + std::to_string(::getpid()));
  config.paths.assets = std::filesystem::path(BEATSKATE_TEST_FIXTURES) / "engine/render/fixtures";
  engine::LogCapture log;
  {
    engine::Runtime rt(config);
    engine::HeadlessRenderer headless;
    engine::SceneRenderer renderer(headless);
    rt.AddSystem(engine::FrameStage::Rendering, &renderer);
    engine::Node* lamp = rt.Resources().Instantiate("Prefabs/Lamp");
    ASSERT_NE(lamp, nullptr);
    engine::Node* second = rt.Resources().Instantiate("Prefabs/Lamp");
    second->SetPosition({2, 0, 0});

    auto* post = lamp->GetBehaviour<engine::MeshRenderer>();
    ASSERT_TRUE(post && post->mesh);
    EXPECT_FLOAT_EQ(post->mesh->BoundsMax().y, 1.5f);
    ASSERT_EQ(post->materials.size(), 1u);
    EXPECT_EQ(post->SharedMaterial()->Shader(), "lit");
    // Both copies share one material: changing it changes both.
    EXPECT_EQ(second->GetBehaviour<engine::MeshRenderer>()->SharedMaterial(), post->SharedMaterial());
    auto* eye = lamp->FindChild("Eye")->GetBehaviour<engine::Camera>();
    EXPECT_FLOAT_EQ(eye->fieldOfView, 50.0f);
    EXPECT_EQ(eye->clearColour, engine::Colour(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1.0f));
    auto* trail = lamp->FindChild("Flame")->GetBehaviour<engine::TrailRenderer>();
    EXPECT_FLOAT_EQ(trail->time, 0.25f);
    EXPECT_EQ(trail->startColour, engine::Colour(1, 0.5f, 0, 1));
    auto* burst = lamp->FindChild("Flame")->GetBehaviour<engine::ParticleBurst>();
    EXPECT_EQ(burst->count, 5);
    EXPECT_EQ(burst->gravity, glm::vec3(0, -1, 0));
    EXPECT_EQ(burst->material, trail->material);
    EXPECT_TRUE(burst->material->IsTransparent());

    rt.Frame(0.1f);
    rt.Frame(0.1f);
    // Two posts in one batch, and the burst of each copy (the trails stand still: no ribbon).
    ASSERT_EQ(headless.DrawList().size(), 3u);
    EXPECT_EQ(headless.DrawList()[0].instances, 2);
    EXPECT_EQ(headless.DrawList()[0].shader, "lit");
    EXPECT_TRUE(headless.DrawList()[1].transparent);
    EXPECT_EQ(headless.Stats().instances, 2 + 2);
    rt.RemoveSystem(&renderer);
  }
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  std::filesystem::remove_all(config.paths.persistentData);
}
}  // namespace
