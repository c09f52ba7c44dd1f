// The GL renderer and the desktop window under a real display (Xvfb with Mesa on CI): the sky,
// lit and fogged geometry, instancing, the glow property, the overlay with its clip rectangle,
// multisampled edges, and a screenshot written by the app loop. Each test skips when no window can be opened.
#include <cmath>       // tan
#include <filesystem>  // assets, temporary files
#include <memory>      // shared meshes and materials
#include <string>      // names
#include <unistd.h>    // getpid

#include <stb_image.h>    // reading the screenshot back
#include <gtest/gtest.h>  // tests

#include "engine/app/app_loop.h"           // the screenshot
#include "engine/app/runtime.h"            // the engine
#include "engine/app/window_glfw.h"        // the window
#include "engine/core/log.h"               // quiet window errors
#include "engine/render/camera.h"          // the point of view
#include "engine/render/gl/gl_renderer.h"  // under test
#include "engine/render/mesh_renderer.h"   // what is drawn
#include "engine/render/particle_burst.h"  // a burst
#include "engine/render/skinned_mesh_renderer.h"  // a skinned mesh
#include "engine/render/procedural_mesh.h" // shapes
#include "engine/render/texture.h"         // a texture
#include "engine/render/scene_renderer.h"  // the scene side
#include "tests/extra/support/picture_pixels.h"  // reading the picture

namespace {
using engine::Colour;

using picture_pixels::At;
using picture_pixels::Rgb;

::testing::AssertionResult Near(Rgb got, Colour want, int tolerance = 12) {
  return picture_pixels::Within(got, want, tolerance);
}

std::shared_ptr<engine::Material> MakeMaterial(const std::string& shader, Colour c) {
  auto m = std::make_shared<engine::Material>(shader);
  m->SetColour("_Color", c);
  return m;
}

class GlRender : public ::testing::Test {
protected:
  void SetUp() override {
    config_.paths.persistentData = std::filesystem::temp_directory_path() / ("beatskate-gl-" + std::to_string(::getpid()));
    config_.paths.assets = BEATSKATE_SOURCE_ASSETS;
    runtime_ = std::make_unique<engine::Runtime>(config_);
    {
      engine::LogCapture quiet;
      window_ = engine::GlfwWindow::Open(*runtime_, engine::WindowConfig{});
    }
    if (!window_) GTEST_SKIP() << "no display to open a window on";
    gl_ = std::make_unique<engine::GlRenderer>(config_.paths.assets / "Shaders");
    renderer_ = std::make_unique<engine::SceneRenderer>(*gl_);
    camera_ = Scene().CreateNode("camera")->AddBehaviour<engine::Camera>();
  }
  void TearDown() override {
    renderer_.reset();
    gl_.reset();
    window_.reset();
    runtime_.reset();
    std::filesystem::remove_all(config_.paths.persistentData);
  }

  engine::Scene& Scene() { return runtime_->GetScene(); }
  engine::RenderSettings& Settings() { return runtime_->GetRenderSettings(); }
  engine::MeshRenderer* Put(const glm::vec3& at, std::shared_ptr<engine::Material> m,
                            std::shared_ptr<engine::Mesh> mesh = nullptr) {
    engine::Node* n = Scene().CreateNode("thing");
    n->SetPosition(at);
    auto* r = n->AddBehaviour<engine::MeshRenderer>();
    r->mesh = mesh ? mesh : box_;
    r->SetSharedMaterial(std::move(m));
    return r;
  }
  engine::Picture Draw() {
    renderer_->Step(*runtime_, 1.0f / 60.0f);
    return gl_->ReadPixels();
  }

  engine::RuntimeConfig config_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<engine::GlfwWindow> window_;
  std::unique_ptr<engine::GlRenderer> gl_;
  std::unique_ptr<engine::SceneRenderer> renderer_;
  engine::Camera* camera_ = nullptr;
  std::shared_ptr<engine::Mesh> box_ = engine::MakeBox();
};

TEST_F(GlRender, SkyLitGeometryAndFog) {
  const Colour blue{0.2f, 0.4f, 0.9f}, dusk{0.3f, 0.1f, 0.2f}, green{0.1f, 0.8f, 0.2f};
  auto sky = std::make_shared<engine::Material>("sky");
  sky->SetColour("_SkyColor", blue);
  sky->SetColour("_HorizonColor", blue);
  sky->SetColour("_GroundColor", dusk);
  Settings().skybox = sky;
  Settings().fog.enabled = true;
  Settings().fog.colour = green;
  Settings().fog.start = 10;
  Settings().fog.end = 100;
  Put({0, 0, 5}, MakeMaterial("lit", {1, 0, 0}));      // near: red, lit, no fog
  Put({0, 20, 95}, MakeMaterial("unlit", {1, 1, 1}));  // far above: white into green fog
  const engine::Picture p = Draw();
  ASSERT_EQ(p.width, 540);
  ASSERT_EQ(p.height, 960);
  EXPECT_EQ(gl_->Stats().drawCalls, 3);  // sky + two materials
  EXPECT_TRUE(Near(At(p, 20, 5), blue));      // the sky at the top
  EXPECT_TRUE(Near(At(p, 20, 950), dusk));    // the ground colour at the bottom
  const Rgb box = At(p, 270, 480);
  EXPECT_GT(box.r, 100);  // lit red: ambient plus the sun on the face towards us
  EXPECT_LT(box.g, 20);
  EXPECT_LT(box.b, 20);
  // The far box: (0, 20, 95) is seen 175 pixels above the centre, about 96.6 units away, where
  // linear fog from 10 to 100 leaves 4% of its white.
  const float v = (100.0f - 96.6f) / 90.0f;
  const Colour fogged{0.1f + 0.9f * v, 0.8f + 0.2f * v, 0.2f + 0.8f * v};
  EXPECT_TRUE(Near(At(p, 270, 480 - 175), fogged, 8));
}

TEST_F(GlRender, ManyCubesOfOneMaterialAreOneDrawAndGlowFollowsItsProperty) {
  auto cubes = MakeMaterial("lit", {0.9f, 0.9f, 0.9f});
  for (int i = 0; i < 100; ++i) Put({float(i % 10) - 4.5f, float(i / 10) - 4.5f, 30}, cubes);
  EXPECT_EQ((Draw(), gl_->Stats().drawCalls), 1);
  EXPECT_EQ(gl_->Stats().instances, 100);

  for (engine::Node* n : Scene().Roots())
    if (n->Name() == "thing") Scene().Destroy(n);
  Scene().FlushDestroyed();
  auto marker = MakeMaterial("glow", {0.2f, 0.2f, 0.2f});
  marker->SetColour("_GlowColor", {0.0f, 0.0f, 1.0f});
  Put({0, 0, 5}, marker);
  const Rgb off = At(Draw(), 270, 480);
  marker->SetFloat("_IsSpeed", 1.0f);
  const Rgb on = At(Draw(), 270, 480);
  EXPECT_LT(off.b, 80);
  EXPECT_GT(on.b, 240);
  EXPECT_NEAR(on.r, off.r, 2);
}

// A material's _MainTex colours what it draws; a material without one draws its colour, as if
// the texture were white (its shader leaves the lookup out).
TEST_F(GlRender, MaterialsDrawTheirTextureOrTheirColourWithout) {
  Settings().sunColour = {0, 0, 0};
  Settings().ambient = {1, 1, 1};  // unlit in effect: the colours come out as they are
  auto image = std::make_shared<engine::OverlayImage>();
  image->width = image->height = 1;
  image->pixels = {40, 200, 240, 255};
  auto textured = MakeMaterial("lit", {1, 1, 1});
  textured->SetTexture("_MainTex", std::make_shared<engine::Texture>(image));
  auto plain = MakeMaterial("lit", {0.9f, 0.5f, 0.1f});
  auto plainUnlit = MakeMaterial("unlit", {0.2f, 0.7f, 0.3f});
  Put({-1.5f, 0, 8}, textured);
  Put({0, 0, 8}, plain);
  Put({1.5f, 0, 8}, plainUnlit);
  const engine::Picture p = Draw();
  const float px = 480.0f / std::tan(glm::radians(30.0f)) * 1.5f / 7.5f;  // 1.5 units at the boxes' front
  EXPECT_TRUE(Near(At(p, int(270 - px), 480), {40 / 255.0f, 200 / 255.0f, 240 / 255.0f}, 6));
  EXPECT_TRUE(Near(At(p, 270, 480), {0.9f, 0.5f, 0.1f}, 6));
  EXPECT_TRUE(Near(At(p, int(270 + px), 480), {0.2f, 0.7f, 0.3f}, 6));
}

TEST_F(GlRender, OverlayDrawsOverTheSceneInsideItsClip) {
  Put({0, 0, 5}, MakeMaterial("unlit", {1, 0, 0}));
  engine::OverlayList overlay;
  engine::OverlayQuad white;
  white.min = {200, 400};
  white.max = {340, 560};
  white.clip = {0, 0, 270, 960};  // only its left half shows
  overlay.quads.push_back(white);
  auto atlas = std::make_shared<engine::OverlayImage>();
  atlas->width = 2;
  atlas->height = 1;
  atlas->channels = 1;
  atlas->pixels = {255, 0};  // covered on the left, empty on the right
  engine::OverlayQuad text;
  text.min = {0, 0};
  text.max = {100, 50};
  text.colour = {0, 1, 0, 1};
  text.image = atlas;
  overlay.quads.push_back(text);

  struct Source : engine::OverlaySource {
    engine::OverlayList* list;
    void BuildOverlay(const engine::Display&, engine::OverlayList& out) override { out = *list; }
  } source;
  source.list = &overlay;
  renderer_->AddOverlaySource(&source);
  const engine::Picture p = Draw();
  renderer_->RemoveOverlaySource(&source);
  EXPECT_TRUE(Near(At(p, 230, 480), {1, 1, 1}));  // the quad over the red box
  EXPECT_TRUE(Near(At(p, 300, 480), {1, 0, 0}));  // clipped: the box shows
  EXPECT_TRUE(Near(At(p, 10, 25), {0, 1, 0}));    // covered half of the atlas
  EXPECT_TRUE(Near(At(p, 90, 25), camera_->clearColour));  // empty half
  EXPECT_EQ(gl_->Stats().overlayQuads, 2);
}

TEST_F(GlRender, SkinnedMeshesBendWithTheirJointsAndBurstsBlend) {
  // A tall box whose top face follows the joint "Top": moved one unit right, the box leans
  // into a parallelogram, its bottom face staying where it was.
  auto strip = engine::MakeBox({0.4f, 2.0f, 0.4f});
  strip->jointNames = {"Bottom", "Top"};
  strip->inverseBind = {glm::mat4(1.0f), glm::mat4(1.0f)};
  for (const auto& v : strip->vertices) {
    strip->joints.emplace_back(v.position.y > 0 ? 1 : 0, 0, 0, 0);
    strip->weights.emplace_back(1, 0, 0, 0);
  }
  strip->Changed();
  engine::Node* body = Scene().CreateNode("Body");
  body->SetPosition({0, 0, 5});
  Scene().CreateNode("Bottom", body);
  engine::Node* top = Scene().CreateNode("Top", body);
  auto* skin = body->AddBehaviour<engine::SkinnedMeshRenderer>();
  skin->mesh = strip;
  skin->materials = {MakeMaterial("unlit", {1, 1, 0})};
  top->SetLocalPosition({1, 0, 0});

  // An additive burst to the left, over a dark clear colour.
  camera_->clearColour = {0, 0, 0, 1};
  auto spark = MakeMaterial("unlit", {0, 0.5f, 1});
  spark->SetBlend(engine::BlendMode::Additive);
  engine::Node* hit = Scene().CreateNode("hit");
  hit->SetPosition({-1.5f, 0, 5});
  auto* burst = hit->AddBehaviour<engine::ParticleBurst>();
  burst->material = spark;
  burst->size = 0.6f;
  burst->speed = 0.0f;  // all particles stay at the hit: one bright spot
  burst->count = 2;

  const engine::Picture p = Draw();
  // Pixels per world unit on the box's front face, 4.8 units away.
  const float unit = 480.0f / std::tan(glm::radians(30.0f)) / 4.8f;
  auto screen = [&](float x, float y) { return At(p, 270 + static_cast<int>(x * unit), 480 - static_cast<int>(y * unit)); };
  EXPECT_TRUE(Near(screen(0.875f, 0.75f), {1, 1, 0}));   // near the top: leaning right
  EXPECT_TRUE(Near(screen(0.125f, -0.75f), {1, 1, 0}));  // near the bottom: hardly moved
  EXPECT_TRUE(Near(screen(0.0f, 0.75f), {0, 0, 0}));     // where the unbent top would be
  // Two particles on one spot add up: twice the material's colour, clamped.
  const Rgb spot = At(p, 270 - static_cast<int>(1.5f * 480.0f / std::tan(glm::radians(30.0f)) / 5.0f), 480);
  EXPECT_NEAR(spot.g, 255, 12);
  EXPECT_NEAR(spot.b, 255, 12);
  EXPECT_LT(spot.r, 12);
}

// A white box turned on its corner over black: a window asking for multisampling draws its
// slanted edges through shades of grey, one asking for none only black or white.
TEST_F(GlRender, AMultisampledWindowSmoothsSlantedEdges) {
  camera_->clearColour = {0, 0, 0, 1};
  engine::MeshRenderer* box = Put({0, 0, 4}, MakeMaterial("unlit", {1, 1, 1}));
  box->GetNode()->SetEulerAngles({0, 0, 30});
  for (int samples : {0, 4}) {
    SCOPED_TRACE(samples);
    renderer_.reset();
    gl_.reset();
    window_.reset();
    engine::WindowConfig config;
    config.samples = samples;
    window_ = engine::GlfwWindow::Open(*runtime_, config);
    ASSERT_TRUE(window_);
    gl_ = std::make_unique<engine::GlRenderer>(config_.paths.assets / "Shaders");
    renderer_ = std::make_unique<engine::SceneRenderer>(*gl_);
    const engine::Picture p = Draw();
    int between = 0;
    for (int y = 300; y < 660; y += 4)
      for (int x = 0; x < p.width; ++x) {
        const int v = At(p, x, y).r;
        between += v > 24 && v < 232;
      }
    if (samples == 0) EXPECT_EQ(between, 0);
    else EXPECT_GT(between, 100);  // two edges cross each of the 90 rows looked at
  }
}

TEST_F(GlRender, TheAppLoopWritesTheLastFrameAsAPng) {
  Put({0, 0, 5}, MakeMaterial("unlit", {1, 0.5f, 0}));
  runtime_->AddSystem(engine::FrameStage::Rendering, renderer_.get());
  const std::filesystem::path file = config_.paths.persistentData / "shot.png";
  std::filesystem::create_directories(file.parent_path());
  engine::AppLoopOptions options;
  options.maxFrames = 3;
  options.fixedFrameTime = 1.0f / 60.0f;
  options.screenshot = file;
  engine::AppLoop loop(*runtime_, *window_, *gl_, options);
  engine::RunUntilFinished(loop);
  runtime_->RemoveSystem(renderer_.get());
  ASSERT_TRUE(loop.ScreenshotWritten());
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(pixels, nullptr);
  engine::Picture p;
  p.width = w;
  p.height = h;
  p.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  EXPECT_TRUE(Near(At(p, 270, 480), {1, 0.5f, 0}));
  EXPECT_TRUE(Near(At(p, 5, 5), camera_->clearColour));
}
}  // namespace
