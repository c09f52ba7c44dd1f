// The skybox and fog a SetSceneRender node sets at start, drawn by the GL renderer in a real
// window (Xvfb with Mesa): the sky's gradient from the top of the picture down to the horizon,
// and a far white box seen through the linear fog's colour. Skips when no window can be opened.
#include <cmath>       // distances
#include <filesystem>  // assets, data folder
#include <memory>      // the engine and its backends
#include <string>      // folder name
#include <unistd.h>    // getpid

#include <gtest/gtest.h>  // tests

#include "engine/app/runtime.h"            // the engine
#include "engine/app/window_glfw.h"        // the window
#include "engine/core/log.h"               // quiet window errors
#include "engine/render/camera.h"          // the point of view
#include "engine/render/gl/gl_renderer.h"  // drawing for real
#include "engine/render/material.h"        // sky and box
#include "engine/render/mesh_renderer.h"   // the far box
#include "engine/render/procedural_mesh.h" // its shape
#include "engine/render/scene_renderer.h"  // the scene side
#include "game/decoration/decorations.h"   // under test
#include "tests/extra/support/picture_pixels.h"  // reading the picture

namespace {
using engine::Colour;

Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

using picture_pixels::At;
using picture_pixels::Rgb;

::testing::AssertionResult Near(Rgb got, Colour want, int tolerance = 8) {
  return picture_pixels::Within(got, want, tolerance);
}

const Colour kSky{0.1f, 0.3f, 0.9f}, kHorizon{0.95f, 0.6f, 0.3f}, kGround{0.2f, 0.1f, 0.15f};
const Colour kFog{0.75f, 0.48f, 0.66f, 1.0f};

class SceneRenderPicture : public ::testing::Test {
protected:
  void SetUp() override {
    config_.paths.persistentData =
        std::filesystem::temp_directory_path() / ("beatskate-deco-" + std::to_string(::getpid()));
    config_.paths.assets = BEATSKATE_SOURCE_ASSETS;
    runtime_ = std::make_unique<engine::Runtime>(config_);
    {
      engine::LogCapture quiet;
      window_ = engine::GlfwWindow::Open(*runtime_, engine::WindowConfig{});
    }
    if (!window_) GTEST_SKIP() << "no display to open a window on";
    gl_ = std::make_unique<engine::GlRenderer>(config_.paths.assets / "Shaders");
    renderer_ = std::make_unique<engine::SceneRenderer>(*gl_);
    Scene().CreateNode("camera")->AddBehaviour<engine::Camera>();  // at the origin, looking along +z

    // A white box far ahead and below the horizon: 10 units down, 90 ahead.
    engine::Node* box = Scene().CreateNode("far box");
    box->SetPosition({0, -10, 90});
    auto* r = box->AddBehaviour<engine::MeshRenderer>();
    r->mesh = engine::MakeBox();
    auto white = std::make_shared<engine::Material>("unlit");
    white->SetColour("_Color", {1, 1, 1});
    r->SetSharedMaterial(white);

    auto sky = std::make_shared<engine::Material>("sky");
    sky->SetColour("_SkyColor", kSky);
    sky->SetColour("_HorizonColor", kHorizon);
    sky->SetColour("_GroundColor", kGround);
    sceneRender_ = Scene().CreateNode("SceneRender")->AddBehaviour<SetSceneRender>();
    sceneRender_->skyMaterial = sky;
    sceneRender_->fogColor = kFog;
    sceneRender_->sceneFogMode = SceneFogMode::Linear;
    sceneRender_->linearSrart = 20;
    sceneRender_->linearEnd = 120;
  }
  void TearDown() override {
    renderer_.reset();
    gl_.reset();
    window_.reset();
    runtime_.reset();
    std::filesystem::remove_all(config_.paths.persistentData);
  }
  engine::Scene& Scene() { return runtime_->GetScene(); }
  // One engine frame (the behaviour's first frame sets the skybox and fog), then the picture.
  engine::Picture Draw() {
    runtime_->Frame(1.0f / 60.0f);
    renderer_->Step(*runtime_, 1.0f / 60.0f);
    return gl_->ReadPixels();
  }

  engine::RuntimeConfig config_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<engine::GlfwWindow> window_;
  std::unique_ptr<engine::GlRenderer> gl_;
  std::unique_ptr<engine::SceneRenderer> renderer_;
  SetSceneRender* sceneRender_ = nullptr;
};

// The sky's gradient on the 540 x 960 picture with a 60-degree vertical view: the top row looks
// up at sin 30 = 0.5 (smoothstep over 0..0.6 puts it 92.6% of the way from horizon to sky), the
// row just above the centre at the horizon, the bottom row fully at the ground colour.
void ExpectSky(const engine::Picture& p) {
  EXPECT_TRUE(Near(At(p, 20, 0), Mix(kHorizon, kSky, 0.926f)));
  EXPECT_TRUE(Near(At(p, 20, 470), kHorizon));
  EXPECT_TRUE(Near(At(p, 20, 959), kGround));
}

// The box's front face is 89.5 units ahead; its middle is seen 92 pixels below the centre, at
// about 90.05 units away.
constexpr int kBoxRow = 480 + 92;
constexpr float kBoxDistance = 90.05f;

TEST_F(SceneRenderPicture, LinearFogMixesItsColourIntoTheFarBoxUnderTheSky) {
  sceneRender_->isFog = true;
  const engine::Picture p = Draw();
  ASSERT_EQ(p.width, 540);
  ASSERT_EQ(p.height, 960);
  ExpectSky(p);
  const float visible = (120.0f - kBoxDistance) / (120.0f - 20.0f);  // about 30% of the white left
  EXPECT_TRUE(Near(At(p, 270, kBoxRow), Mix(kFog, {1, 1, 1}, visible)));
}

TEST_F(SceneRenderPicture, FogOffLeavesTheFarBoxWhiteUnderTheSameSky) {
  sceneRender_->isFog = false;
  const engine::Picture p = Draw();
  ExpectSky(p);
  EXPECT_TRUE(Near(At(p, 270, kBoxRow), {1, 1, 1}));
}

}  // namespace
