// The demo scene as its data builds it: headless, it loads without an error line, its burst
// plays once and hides its node, and a scripted click switches the button; in a real window
// (Xvfb with Mesa's software renderer) the picture shows the sky at the top, the far board in
// the fog's colour mix, the title's pixels, no burst left once it has played, and the
// button's new colour after the click. The window test skips when no window can be opened.
#include <cmath>       // distances
#include <filesystem>  // data folders
#include <memory>      // the engine and its backends
#include <string>      // names

#include <gtest/gtest.h>  // tests
#include <unistd.h>       // getpid

#include "app/demo_scene.h"                  // under test
#include "engine/app/engine_setup.h"         // the engine's classes
#include "engine/app/headless_loop.h"        // scripted frames
#include "engine/app/runtime.h"              // the engine
#include "engine/app/window_glfw.h"          // the window
#include "engine/core/log.h"                 // error lines
#include "engine/render/gl/gl_renderer.h"    // drawing for real
#include "engine/render/headless_renderer.h" // drawing headless
#include "engine/render/material.h"          // colours the checks expect
#include "engine/render/mesh_renderer.h"     // the board's material
#include "engine/render/particle_burst.h"    // the burst
#include "engine/render/scene_renderer.h"    // the scene side
#include "engine/ui/canvas.h"                // where widgets are on screen
#include "engine/ui/canvas_overlay.h"        // the interface over the view
#include "engine/ui/image_widget.h"          // the switch's face
#include "engine/ui/text_widget.h"           // the switch's label

namespace {

using engine::Colour;

struct Rgb {
  float r, g, b;  // 0..1
};

class DemoTest : public ::testing::Test {
protected:
  void SetUp() override {
    config_.paths = engine::AppPaths::Default();
    config_.paths.assets = BEATSKATE_SOURCE_ASSETS;
    config_.paths.generatedAssets = BEATSKATE_GENERATED_ASSETS;
    config_.paths.persistentData = std::filesystem::temp_directory_path() / ("beatskate-demo-" + std::to_string(::getpid()));
    runtime_ = std::make_unique<engine::Runtime>(config_);
  }
  void TearDown() override {
    if (renderer_) runtime_->RemoveSystem(renderer_.get());
    renderer_.reset();
    gl_.reset();
    window_.reset();
    runtime_.reset();
    std::filesystem::remove_all(config_.paths.persistentData);
  }
  void Draw(engine::Renderer& backend) {
    renderer_ = std::make_unique<engine::SceneRenderer>(backend);
    overlay_ = std::make_unique<engine::CanvasOverlay>(runtime_->GetScene());
    renderer_->AddOverlaySource(overlay_.get());
    runtime_->AddSystem(engine::FrameStage::Rendering, renderer_.get());
  }
  void Build() {
    engine::LogCapture log;
    demo_ = BuildDemoScene(*runtime_);
    ASSERT_NE(demo_.root, nullptr) << (log.Errors().empty() ? "" : log.Errors()[0]);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
  }
  engine::Node* Find(const std::string& path) const { return demo_.root->FindChild(path); }
  engine::Canvas& Canvas() const { return *Find("Canvas")->GetBehaviour<engine::Canvas>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->Frame(1.0f / 60.0f);
  }
  // Presses and releases the pointer over a node's rectangle (two frames).
  void Click(const engine::Node& node) {
    const engine::Display& d = runtime_->GetDisplay();
    const engine::UiBox box = Canvas().ScreenBox(d, node);
    const glm::vec2 at = (box.min + box.max) * 0.5f / d.PixelRatio();
    runtime_->GetInput().SetPointer(true, at);
    Frames(1);
    runtime_->GetInput().SetPointer(false, at);
    Frames(1);
  }
  // A world point in framebuffer pixels, through the last frame's camera.
  glm::vec2 OnScreen(const glm::vec3& world) const {
    const engine::RenderFrame& f = renderer_->LastFrame();
    const glm::vec4 clip = f.projection * f.view * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * f.framebufferSize.x, (0.5f - ndc.y * 0.5f) * f.framebufferSize.y};
  }

  engine::RuntimeConfig config_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<engine::GlfwWindow> window_;
  std::unique_ptr<engine::GlRenderer> gl_;
  engine::HeadlessRenderer headless_;
  std::unique_ptr<engine::SceneRenderer> renderer_;
  std::unique_ptr<engine::CanvasOverlay> overlay_;
  DemoReport demo_;
};

TEST_F(DemoTest, HeadlessTheBurstPlaysOnceAndTheButtonSwitches) {
  Draw(headless_);
  Build();
  auto* burst = Find("Burst")->GetBehaviour<engine::ParticleBurst>();
  auto* label = Find("Canvas/Switch/Label")->GetBehaviour<engine::TextWidget>();
  Frames(2);
  EXPECT_TRUE(burst->IsPlaying());
  EXPECT_GT(renderer_->LastFrame().overlay->quads.size(), 10u);  // title, hint, button and label glyphs
  Frames(60);
  EXPECT_FALSE(burst->IsPlaying());
  EXPECT_FALSE(Find("Burst")->ShownSelf());
  EXPECT_EQ(label->text, "Tap me");
  Click(*Find("Canvas/Switch"));
  EXPECT_EQ(label->text, "Tapped!");
  Click(*Find("Canvas/Switch"));
  EXPECT_EQ(label->text, "Tap me");
}

Rgb At(const engine::Picture& p, glm::vec2 at) {
  const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
  const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
  return {p.rgba[i] / 255.0f, p.rgba[i + 1] / 255.0f, p.rgba[i + 2] / 255.0f};
}

float Distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }
Rgb ToRgb(Colour c) { return {c.r, c.g, c.b}; }

// How far a colour lies from the sky's gradient between two of its colours, and where along it.
float OffGradient(Rgb c, Rgb from, Rgb to, float* along = nullptr) {
  const glm::vec3 a(from.r, from.g, from.b), b(to.r, to.g, to.b), p(c.r, c.g, c.b);
  const float t = glm::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
  if (along) *along = t;
  const glm::vec3 q = a + (b - a) * t;
  return glm::max(glm::max(std::abs(p.x - q.x), std::abs(p.y - q.y)), std::abs(p.z - q.z));
}

TEST_F(DemoTest, InAWindowTheRegionsOfThePictureShowEachPart) {
  {
    engine::LogCapture quiet;
    window_ = engine::GlfwWindow::Open(*runtime_, engine::WindowConfig{});
  }
  if (!window_) GTEST_SKIP() << "no display to open a window on";
  gl_ = std::make_unique<engine::GlRenderer>(config_.paths.assets / "Shaders");
  Draw(*gl_);
  Build();
  auto sky = runtime_->GetRenderSettings().skybox;
  ASSERT_NE(sky, nullptr);
  const Rgb skyTop = ToRgb(sky->GetColour("_SkyColor")), horizon = ToRgb(sky->GetColour("_HorizonColor"));

  // Early: the burst's particles stand out from the sky around where it started.
  Frames(4);
  const glm::vec2 burstAt = OnScreen(Find("Burst")->Position());
  auto burstPixels = [&](const engine::Picture& p) {
    int n = 0;
    for (int y = -30; y <= 30; ++y)
      for (int x = -30; x <= 30; ++x) n += OffGradient(At(p, burstAt + glm::vec2(x, y)), horizon, skyTop) > 0.08f;
    return n;
  };
  EXPECT_GT(burstPixels(gl_->ReadPixels()), 20);

  Frames(70);  // the burst has played out
  ASSERT_FALSE(Find("Burst")->ShownSelf());
  engine::Node* button = Find("Canvas/Switch");
  auto* face = button->GetBehaviour<engine::ImageWidget>();
  const Colour before = face->colour;
  Click(*button);
  Frames(2);
  const engine::Picture p = gl_->ReadPixels();
  ASSERT_EQ(p.width, 540);
  ASSERT_EQ(p.height, 960);

  // The sky at the top: on the gradient from the horizon towards the sky colour (the top row
  // looks 10 degrees above the horizon, a fifth of the way along).
  float along = 0;
  EXPECT_LT(OffGradient(At(p, {270, 3}), horizon, skyTop, &along), 0.04f);
  EXPECT_GT(along, 0.1f);

  // The far board between the fog's start and end: its colour mixed with the fog's by the
  // visibility at its distance.
  engine::Node* board = Find("Road/Board");
  const glm::vec3 face0 = board->Position() - glm::vec3(0, 0, board->LossyScale().z / 2);
  const float d = glm::distance(face0, Find("Main Camera")->Position());
  const engine::FogSettings& fog = runtime_->GetRenderSettings().fog;
  const float v = fog.Visibility(d);
  ASSERT_GT(v, 0.1f);
  ASSERT_LT(v, 0.9f);
  const Colour own = board->GetBehaviour<engine::MeshRenderer>()->SharedMaterial()->GetColour("_Color");
  const Rgb fogged{fog.colour.r + (own.r - fog.colour.r) * v, fog.colour.g + (own.g - fog.colour.g) * v,
                   fog.colour.b + (own.b - fog.colour.b) * v};
  EXPECT_LT(Distance(At(p, OnScreen(face0)), fogged), 0.04f);

  // The title: white glyph pixels inside its rectangle, none in the ground below the button.
  auto whiteIn = [&](const engine::UiBox& box) {
    int n = 0;
    for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y)
      for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x) {
        const Rgb c = At(p, {x, y});
        n += c.r > 0.92f && c.g > 0.92f && c.b > 0.92f;
      }
    return n;
  };
  EXPECT_GT(whiteIn(Canvas().ScreenBox(runtime_->GetDisplay(), *Find("Canvas/Title"))), 300);
  EXPECT_EQ(whiteIn({{0, 900}, {540, 960}}), 0);

  // No particle is left where the burst was.
  EXPECT_EQ(burstPixels(p), 0);

  // The click switched the button's face: its new colour, beside the label.
  const engine::UiBox box = Canvas().ScreenBox(runtime_->GetDisplay(), *button);
  EXPECT_NE(face->colour, before);
  EXPECT_LT(Distance(At(p, box.min + glm::vec2(10, 10)), ToRgb(face->colour)), 0.03f);
  EXPECT_GT(Distance(At(p, box.min + glm::vec2(10, 10)), ToRgb(before)), 0.2f);
  EXPECT_GT(whiteIn(box), 100);  // the label's glyphs
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::RegisterEngineTypes(engine::TypeRegistry::Main());
  RegisterDemoTypes(engine::TypeRegistry::Main());
  engine::TypeRegistry::Main().Seal();
  return RUN_ALL_TESTS();
}
