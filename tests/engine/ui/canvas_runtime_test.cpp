// Canvases in a running engine: the renderer gets every shown canvas's quads through the
// canvas overlay, and a scripted press and release in the headless loop clicks a button.
#include <filesystem>  // a data folder of its own
#include <string>      // recorded clicks
#include <vector>      // recorded clicks

#include <unistd.h>  // the process id in the folder's name

#include <gtest/gtest.h>  // tests

#include "engine/app/headless_loop.h"         // scripted frames
#include "engine/app/runtime.h"               // the engine
#include "engine/render/headless_renderer.h"  // the drawing twin
#include "engine/render/scene_renderer.h"     // the scene side
#include "engine/ui/button.h"                 // clicked
#include "engine/ui/canvas.h"                 // under test
#include "engine/ui/canvas_overlay.h"         // under test
#include "engine/ui/image_widget.h"           // drawn
#include "engine/ui/ui_rect.h"                // placed

namespace {

class CanvasRuntimeTest : public ::testing::Test {
protected:
  CanvasRuntimeTest() {
    config_.paths.assets = BEATSKATE_SOURCE_ASSETS;
    config_.paths.generatedAssets = BEATSKATE_GENERATED_ASSETS;
    config_.paths.persistentData = std::filesystem::temp_directory_path() / ("canvas_runtime_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    runtime_ = std::make_unique<engine::Runtime>(config_);
    renderer_ = std::make_unique<engine::SceneRenderer>(backend_);
    overlay_ = std::make_unique<engine::CanvasOverlay>(runtime_->GetScene());
    renderer_->AddOverlaySource(overlay_.get());
    runtime_->AddSystem(engine::FrameStage::Rendering, renderer_.get());
  }
  ~CanvasRuntimeTest() override {
    runtime_->RemoveSystem(renderer_.get());
    runtime_.reset();
    std::filesystem::remove_all(config_.paths.persistentData);
  }
  engine::Node* Widget(engine::Node* parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
    engine::Node* n = runtime_->GetScene().CreateNode(name, parent);
    auto* r = n->AddBehaviour<engine::UiRect>();
    r->anchoredPosition = at;
    r->size = size;
    n->AddBehaviour<engine::ImageWidget>();
    return n;
  }
  void Run(const std::string& script, int frames) {
    engine::HeadlessOptions o;
    o.maxFrames = frames;
    o.script = engine::ParseInputScript(script);
    engine::RunHeadless(*runtime_, o);
  }
  std::size_t QuadsLastFrame() const { return renderer_->LastFrame().overlay ? renderer_->LastFrame().overlay->quads.size() : 0; }

  engine::RuntimeConfig config_;
  std::unique_ptr<engine::Runtime> runtime_;
  engine::HeadlessRenderer backend_;
  std::unique_ptr<engine::SceneRenderer> renderer_;
  std::unique_ptr<engine::CanvasOverlay> overlay_;
};

TEST_F(CanvasRuntimeTest, EveryShownCanvasDrawsOnceAndAScriptedClickReachesTheButton) {
  engine::Scene& scene = runtime_->GetScene();
  engine::Node* first = scene.CreateNode("First");
  first->AddBehaviour<engine::Canvas>();
  engine::Node* second = scene.CreateNode("Second");
  second->AddBehaviour<engine::Canvas>();
  engine::Node* inner = scene.CreateNode("Inner", first);  // a canvas inside a canvas draws itself only
  inner->AddBehaviour<engine::Canvas>();
  Widget(first, "A", {0, 0}, {10, 10});
  Widget(inner, "B", {0, 0}, {10, 10});
  auto* button = Widget(second, "Go", {0, -300}, {200, 80})->AddBehaviour<engine::Button>();
  std::vector<std::string> clicks;
  button->AddClickListener([&] { clicks.push_back("at frame " + std::to_string(scene.Clock().frameCount)); });

  // The button spans x 170..370, y 740..820 in window units on the default 540 x 960 display.
  Run("3 down 270 780\n4 up\n6 down 10 10\n7 up\n", 8);
  EXPECT_EQ(clicks, std::vector<std::string>{"at frame 4"});
  EXPECT_EQ(QuadsLastFrame(), 3u);

  second->SetShown(false);
  inner->GetBehaviour<engine::Canvas>()->SetEnabled(false);
  Run("", 1);
  EXPECT_EQ(QuadsLastFrame(), 1u);
}

}  // namespace
