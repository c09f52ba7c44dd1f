// The app loop over the headless window and renderer: one frame per Step, the frame limit and
// the close request end it with one quit, scripted events (dropped files too) arrive on their frame, the display
// follows a resize, and a screenshot from a backend without pixels fails with a line.
#include <chrono>      // pacing
#include <filesystem>  // data folder, screenshot
#include <string>      // recorded events
#include <vector>      // recorded events
#include <unistd.h>    // getpid

#include <gtest/gtest.h>  // tests

#include "engine/app/app_loop.h"              // under test
#include "engine/app/headless_window.h"       // under test
#include "engine/app/runtime.h"               // the engine
#include "engine/core/log.h"                  // expected error lines
#include "engine/render/camera.h"             // a point of view
#include "engine/render/headless_renderer.h"  // the renderer twin
#include "engine/render/scene_renderer.h"     // the rendering stage

namespace {
class Recorder : public engine::Behaviour {
public:
  std::vector<std::string> seen;

protected:
  void OnFrame() override {
    const engine::Input& in = engine::Runtime::Current().GetInput();
    if (in.PointerPressedThisFrame()) seen.push_back("down");
    for (const std::string& file : in.DroppedFiles()) seen.push_back("drop " + file);
  }
  void OnPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
  void OnQuit() override { seen.push_back("quit"); }
};

struct LoopRig {
  engine::RuntimeConfig config;
  std::unique_ptr<engine::Runtime> runtime;
  engine::HeadlessRenderer headless;
  engine::SceneRenderer renderer{headless};
  Recorder* recorder = nullptr;

  LoopRig() {
    config.paths.persistentData = std::filesystem::temp_directory_path() / ("beatskate-loop-" + std::to_string(::getpid()));
    runtime = std::make_unique<engine::Runtime>(config);
    runtime->AddSystem(engine::FrameStage::Rendering, &renderer);
    engine::Node* n = runtime->GetScene().CreateNode("camera");
    n->AddBehaviour<engine::Camera>();
    recorder = n->AddBehaviour<Recorder>();
  }
  ~LoopRig() {
    runtime->RemoveSystem(&renderer);
    runtime.reset();
    std::filesystem::remove_all(config.paths.persistentData);
  }
};

TEST(AppLoop, RunsOneFramePerStepUntilTheLimitThenQuitsOnce) {
  LoopRig rig;
  engine::HeadlessWindow window(*rig.runtime, {});
  engine::AppLoopOptions options;
  options.maxFrames = 3;
  options.fixedFrameTime = 0.1f;
  engine::AppLoop loop(*rig.runtime, window, rig.headless, options);
  EXPECT_TRUE(loop.Step());
  EXPECT_EQ(rig.headless.FramesDrawn(), 1);
  EXPECT_TRUE(loop.Step());
  EXPECT_FALSE(loop.Step());
  EXPECT_FALSE(loop.Step());  // finished: nothing more runs
  EXPECT_EQ(loop.Frames(), 3);
  EXPECT_EQ(window.Presented(), 3);
  EXPECT_NEAR(rig.runtime->Clock().time, 0.3, 1e-6);
  EXPECT_EQ(rig.recorder->seen, std::vector<std::string>{"quit"});
  EXPECT_TRUE(loop.FirstFrameShown().has_value());
}

TEST(AppLoop, ScriptedEventsArriveOnTheirFrameAndAQuitLineClosesTheWindow) {
  LoopRig rig;
  // Two files dropped before frame 2 are seen in that frame only, in the order they came.
  engine::HeadlessWindow window(*rig.runtime, {},
                                engine::ParseInputScript("2 down 10 10\n2 drop a.ogg\n2 drop /songs/My Song.ogg\n"
                                                         "3 pause\n4 resume\n5 quit\n"));
  engine::AppLoop loop(*rig.runtime, window, rig.headless);
  engine::RunUntilFinished(loop);
  EXPECT_EQ(loop.Frames(), 4);
  EXPECT_EQ(rig.recorder->seen,
            (std::vector<std::string>{"down", "drop a.ogg", "drop /songs/My Song.ogg", "pause", "resume", "quit"}));
}

TEST(AppLoop, TheFrameFollowsTheWindowSize) {
  LoopRig rig;
  engine::HeadlessWindow window(*rig.runtime, {});
  engine::AppLoop loop(*rig.runtime, window, rig.headless);
  loop.Step();
  EXPECT_EQ(rig.renderer.LastFrame().framebufferSize, glm::ivec2(540, 960));
  window.Resize(1080, 720, 2.0f);  // landscape on a double-density screen
  loop.Step();
  EXPECT_EQ(rig.runtime->GetDisplay().windowSize, glm::vec2(1080, 720));
  EXPECT_EQ(rig.renderer.LastFrame().framebufferSize, glm::ivec2(2160, 1440));
  EXPECT_NEAR(rig.renderer.LastFrame().projection[1][1] / rig.renderer.LastFrame().projection[0][0], 1.5f, 1e-4f);
}

TEST(AppLoop, AScreenshotFromABackendWithoutPixelsFailsWithALine) {
  engine::LogCapture log;
  LoopRig rig;
  engine::HeadlessWindow window(*rig.runtime, {});
  engine::AppLoopOptions options;
  options.screenshot = std::filesystem::temp_directory_path() / "beatskate-no-pixels.png";
  engine::AppLoop loop(*rig.runtime, window, rig.headless, options);
  EXPECT_FALSE(loop.Step());  // a screenshot without a frame count takes one frame
  EXPECT_FALSE(loop.ScreenshotWritten());
  EXPECT_FALSE(std::filesystem::exists(options.screenshot));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"picture: nothing to write to " + options.screenshot.string()});
}
TEST(AppLoop, FramesAreCappedAtTheDisplayRateWhenPresentingDoesNotWait) {
  LoopRig rig;
  engine::HeadlessWindow window(*rig.runtime, {});  // presents without waiting, at 60 Hz
  engine::AppLoop loop(*rig.runtime, window, rig.headless);
  const auto before = std::chrono::steady_clock::now();
  loop.Step();
  const double wait = loop.SecondsUntilNextFrame();
  const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  EXPECT_LE(wait, 1.0 / 60.0);
  // The frame and the wait together make one display interval (a frame slower than that
  // leaves no wait at all).
  if (spent < 1.0 / 60.0) EXPECT_NEAR(spent + wait, 1.0 / 60.0, 0.002);
  else EXPECT_EQ(wait, 0.0);

  engine::AppLoopOptions fixed;  // reproducible runs are not paced
  fixed.fixedFrameTime = 0.5f;
  engine::AppLoop fast(*rig.runtime, window, rig.headless, fixed);
  fast.Step();
  EXPECT_EQ(fast.SecondsUntilNextFrame(), 0.0);
}
}  // namespace

TEST(AppLoop, TheDriverFeedsEachFrameAndCanEndTheLoopAndStopEndsItAfterTheFrameInProgress) {
  LoopRig rig;
  engine::HeadlessWindow window(*rig.runtime, {});
  engine::AppLoopOptions options;
  options.fixedFrameTime = 0.1f;
  options.recordFrameTimes = true;
  std::vector<std::string> calls;
  options.beforeFrame = [&](float dt) {
    calls.push_back("before " + std::to_string(static_cast<int>(dt * 10 + 0.5f)));
    if (calls.size() == 3) rig.runtime->GetInput().SetPointer(true, {5, 5});
  };
  options.afterFrame = [&](float) {
    calls.push_back("after");
    return calls.size() >= 6;  // the third frame is the last
  };
  engine::AppLoop loop(*rig.runtime, window, rig.headless, options);
  engine::RunUntilFinished(loop);
  EXPECT_EQ(calls, (std::vector<std::string>{"before 1", "after", "before 1", "after", "before 1", "after"}));
  EXPECT_EQ(rig.recorder->seen, (std::vector<std::string>{"down", "quit"})) << "input fed before the frame it is for";
  EXPECT_EQ(loop.RecordedFrames().size(), 3u);

  LoopRig second;
  engine::HeadlessWindow other(*second.runtime, {});
  engine::AppLoop stopped(*second.runtime, other, second.headless);
  EXPECT_TRUE(stopped.Step());
  stopped.Stop();  // as a quit button does, between frames or during one
  EXPECT_FALSE(stopped.Step());
  EXPECT_EQ(stopped.Frames(), 1);
  EXPECT_EQ(second.recorder->seen, std::vector<std::string>{"quit"});
}
