#include "app/window_run.h"

#include <algorithm>  // sorting frame times
#include <cstdio>     // the report and timing lines
#include <ctime>      // processor time
#include <memory>     // the renderer decorator
#include <optional>   // the level driver, when one plays

#include "app/demo_scene.h"                             // the demo
#include "app/song_drop.h"                              // songs dropped on the window
#include "engine/app/app_loop.h"                        // the frames
#include "engine/app/runtime.h"                         // the engine
#include "engine/app/window.h"                          // the window
#include "engine/core/log.h"                            // the load failure's line
#include "engine/render/gl/gl_renderer.h"               // drawing
#include "engine/render/picture_png.h"                  // the end screen's screenshot
#include "engine/render/scene_renderer.h"               // the scene side of drawing
#include "engine/scene/node.h"                          // clearing the scene
#include "engine/ui/canvas_overlay.h"                   // the interface over the 3D view
#include "engine/ui/error_screen.h"                     // a failure on screen
#include "game/autoplay/level_driver.h"                 // the run played by pointer
#include "game/autoplay/level_run.h"                    // loading the start scene
#include "game/flow/game_manager.h"                     // choosing the level
#include "game/framework/expand/game_load_attribute.h"  // start-up hooks
#include "game/framework/savedata/game_data.h"          // the saved level
#include "game/ui/start_ui.h"                           // shown after choosing
#include "game/ui/ui_manager.h"                         // screens

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// Times the backend's draw of each frame, so the frame's own work (the game, the scene walk,
// the batching) can be told from the time spent in the GL driver.
class TimedRenderer : public engine::Renderer {
public:
  explicit TimedRenderer(engine::Renderer& inner) : inner_(inner) {}
  void Draw(const engine::RenderFrame& frame) override {
    const Clock::time_point start = Clock::now();
    inner_.Draw(frame);
    last_ = Seconds(start, Clock::now());
  }
  const engine::RenderStats& Stats() const override { return inner_.Stats(); }
  engine::Picture ReadPixels() override { return inner_.ReadPixels(); }
  double LastDrawSeconds() const { return last_; }

private:
  engine::Renderer& inner_;
  double last_ = 0;
};

// Shows a load failure on an emptied scene; the log gets the same line. The text is a copy:
// emptying the scene frees the controller that kept it.
void ShowLoadError(engine::Runtime& runtime, std::string error, engine::AppLoop& loop) {
  engine::Log::Error("beatskate: " + error);
  engine::Scene& scene = runtime.GetScene();
  for (engine::Node* root : scene.Roots()) scene.Destroy(root);
  runtime.GetRenderSettings() = engine::RenderSettings{};
  engine::ShowErrorScreen(scene, "The game could not load", error, [&loop] { loop.Stop(); });
}

// Milliseconds at the median and the 99th percentile.
struct Spread {
  double median = 0;
  double p99 = 0;
};
Spread SpreadOf(std::vector<double> seconds) {
  if (seconds.empty()) return {};
  std::sort(seconds.begin(), seconds.end());
  auto at = [&](double q) { return 1000.0 * seconds[static_cast<std::size_t>(q * static_cast<double>(seconds.size() - 1) + 0.5)]; };
  return {at(0.5), at(0.99)};
}

void PrintFrameTimes(const engine::AppLoop& loop, const std::vector<double>& draws) {
  const auto& frames = loop.RecordedFrames();
  // The first frame uploads every mesh, texture and glyph: it is the start-up's, not play's.
  if (frames.size() < 2) return;
  std::vector<double> total, run, own, present;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    total.push_back(frames[i].run + frames[i].present);
    run.push_back(frames[i].run);
    own.push_back(frames[i].run - (i < draws.size() ? draws[i] : 0.0));
    present.push_back(frames[i].present);
  }
  const Spread t = SpreadOf(total), r = SpreadOf(run), o = SpreadOf(own), p = SpreadOf(present);
  std::printf("timings: %zu frames after the first, median / 99th percentile: frame %.2f / %.2f ms; "
              "before the swap %.2f / %.2f ms, of it ours (without the GL draw calls) %.2f / %.2f ms; "
              "swap %.2f / %.2f ms\n",
              total.size(), t.median, t.p99, r.median, r.p99, o.median, o.p99, p.median, p.p99);
}

}  // namespace

int RunWindowed(engine::Runtime& runtime, engine::Window& window, const WindowRunOptions& options) {
  const Clock::time_point sceneStart = Clock::now();
  engine::GlRenderer gl(runtime.Paths().assets / "Shaders");
  TimedRenderer timed(gl);
  engine::SceneRenderer sceneRenderer(timed);
  engine::CanvasOverlay canvases(runtime.GetScene());
  sceneRenderer.AddOverlaySource(&canvases);
  runtime.AddSystem(engine::FrameStage::Rendering, &sceneRenderer);

  std::optional<LevelDriver> driver;
  std::unique_ptr<SongDrop> songDrop;  // while the game is loaded
  int chooseLevel = 0;  // without a driver: the level to choose before the second frame
  bool reported = false;
  bool endShot = false;
  bool endShotWritten = false;
  std::vector<double> draws;
  int64_t frame = 0;

  engine::AppLoopOptions loopOptions;
  loopOptions.recordFrameTimes = options.timings;
  endShot = !options.screenshot.empty() && options.screenshotAt == "end";
  if (!options.screenshot.empty() && !endShot) loopOptions.screenshot = options.screenshot;
  loopOptions.maxFrames = options.maxFrames;
  // Screenshots come from reproducible runs.
  if (!options.screenshot.empty()) loopOptions.fixedFrameTime = 1.0f / 60.0f;
  if (options.frameTime > 0) loopOptions.fixedFrameTime = options.frameTime;
  loopOptions.beforeFrame = [&](float dt) {
    ++frame;
    if (driver) driver->BeforeFrame(runtime, dt);
    else if (chooseLevel > 0 && frame == 2) {
      GameManager::ins()->SelectLevel(chooseLevel);
      UIManager::ins()->GetUI<StartUI>()->Show();
    }
  };
  bool loaded = true;
  loopOptions.afterFrame = [&](float dt) {
    if (options.timings) draws.push_back(timed.LastDrawSeconds());
    if (!loaded || !driver) return false;
    driver->AfterFrame(runtime, dt);
    // A level that could not be entered is on the game's error screen (and in the log).
    if (driver->Done() && !reported && driver->Report().result != "error") {
      reported = true;
      std::printf("Beatskate %s (window): %s\n", runtime.Info().version.c_str(), FormatReport(driver->Report()).c_str());
    }
    if (driver->QuitRequested()) return true;
    // Half a second after the end screen showed, its texts and the runner's last pose settled.
    if (endShot && driver->FramesSinceEnd() >= 30) {
      endShotWritten = engine::WritePng(timed.ReadPixels(), options.screenshot);
      return true;
    }
    return false;
  };
  engine::AppLoop loop(runtime, window, timed, loopOptions);
  if (options.demo) {
    BuildDemoScene(runtime);
  } else if (const std::string error = LoadStartScene(runtime); !error.empty()) {
    ShowLoadError(runtime, error, loop);
    loaded = false;
  }
  if (loaded) {
    GameLoadAttribute::AfterGameLoad();
    GameLoadAttribute::GameLoad();
  }
  if (loaded && !options.demo) {
    if (options.level) {
      if (const std::string wrong = LevelChoiceError(*options.level); !wrong.empty()) {
        std::fprintf(stderr, "beatskate: %s\n", wrong.c_str());
        runtime.RemoveSystem(&sceneRenderer);
        return 1;
      }
    }
    if (!options.importProgram.empty()) {
      songDrop = std::make_unique<SongDrop>(options.importProgram);
      runtime.AddSystem(engine::FrameStage::Tweens, songDrop.get());  // a stage before drawing: the bar is current
    }
    const int saved = GameData::Ins()->Level;
    const int level = options.level.value_or(saved);
    if (options.autoplay || !options.script.empty() || endShot) {
      LevelRunOptions run;
      run.level = level;
      run.autoplay = options.autoplay;
      run.script = options.script;
      driver.emplace(run);
    } else {
      chooseLevel = level != saved ? level : 0;
    }
  }
  const double sceneMs = 1000.0 * Seconds(sceneStart, Clock::now());

  const Clock::time_point frameStart = Clock::now();
  loop.Step();
  if (options.timings && loop.FirstFrameShown()) {
    const double firstMs = 1000.0 * Seconds(options.processStart, *loop.FirstFrameShown());
    // The processor time of every thread so far: on a busy machine the wall time waits for
    // the processor, this does not.
    const double cpuMs = 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    std::printf("timings: first frame shown %.1f ms after start, %.1f ms of processor time (arguments %.1f, "
                "engine and registry %.1f, window and context %.1f, renderer and scene %.1f, first frame %.1f ms); "
                "%d draw calls\n",
                firstMs, cpuMs, options.argsMs, options.setupMs - options.argsMs, options.windowMs, sceneMs,
                1000.0 * Seconds(frameStart, Clock::now()), gl.Stats().drawCalls);
  }
  engine::RunUntilFinished(loop);
  runtime.RemoveSystem(&sceneRenderer);
  if (songDrop) runtime.RemoveSystem(songDrop.get());
  if (options.timings) PrintFrameTimes(loop, draws);
  if (!options.screenshot.empty()) {
    const bool written = endShot ? endShotWritten : loop.ScreenshotWritten();
    if (!written) return 1;
    std::printf("wrote %s after %lld frames\n", options.screenshot.string().c_str(), static_cast<long long>(loop.Frames()));
  }
  return loaded ? 0 : 1;
}
