#include "app/window_run.h"

#include <algorithm>  // sorting frame times
#include <cstdio>     // the report and timing lines
#include <ctime>      // processor time
#include <utility>    // the options kept

#include "app/demo_scene.h"                // the demo
#include "engine/app/app_loop.h"           // the frames
#include "engine/app/runtime.h"            // the engine
#include "engine/app/window.h"             // the window
#include "engine/core/log.h"               // the load failure's line
#include "engine/render/gl/gl_renderer.h"  // drawing
#include "engine/render/picture_png.h"     // the end screen's screenshot
#include "engine/render/scene_renderer.h"  // the scene side of drawing
#include "engine/scene/node.h"             // clearing the scene
#include "engine/ui/canvas_overlay.h"      // the interface over the 3D view
#include "engine/ui/error_screen.h"        // a failure on screen
#include "game/game_session.h"             // the game

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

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

}  // namespace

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

WindowRun::WindowRun(GameSession& session, engine::Window& window, WindowRunOptions options)
    : session_(session),
      window_(window),
      options_(std::move(options)),
      endShot_(!options_.screenshot.empty() && options_.screenshotAt == "end") {}

WindowRun::~WindowRun() {
  engine::Runtime& runtime = session_.Runtime();
  if (sceneRenderer_) runtime.RemoveSystem(sceneRenderer_.get());
  if (songDrop_) runtime.RemoveSystem(songDrop_.get());
}

int WindowRun::Run() {
  const Clock::time_point sceneStart = Clock::now();
  engine::Runtime& runtime = session_.Runtime();
  gl_ = std::make_unique<engine::GlRenderer>(runtime.Paths().assets / "Shaders");
  timed_ = std::make_unique<TimedRenderer>(*gl_);
  sceneRenderer_ = std::make_unique<engine::SceneRenderer>(*timed_);
  canvases_ = std::make_unique<engine::CanvasOverlay>(runtime.GetScene());
  sceneRenderer_->AddOverlaySource(canvases_.get());
  runtime.AddSystem(engine::FrameStage::Rendering, sceneRenderer_.get());

  engine::AppLoopOptions loopOptions;
  loopOptions.recordFrameTimes = options_.timings;
  if (!options_.screenshot.empty() && !endShot_) loopOptions.screenshot = options_.screenshot;
  loopOptions.maxFrames = options_.maxFrames;
  // Screenshots come from reproducible runs.
  if (!options_.shots.empty()) {
    shots_ = std::make_unique<ShotList>(options_.shots);
    if (loopOptions.maxFrames == 0) loopOptions.maxFrames = kShotListFrameLimit;
  }
  if (!options_.screenshot.empty() || shots_) loopOptions.fixedFrameTime = 1.0f / 60.0f;
  if (options_.frameTime > 0) loopOptions.fixedFrameTime = options_.frameTime;
  loopOptions.beforeFrame = [this](float dt) { BeforeFrame(dt); };
  loopOptions.afterFrame = [this](float dt) { return AfterFrame(dt); };
  loop_ = std::make_unique<engine::AppLoop>(runtime, window_, *timed_, loopOptions);
  if (!Start()) return 1;
  const double sceneMs = 1000.0 * Seconds(sceneStart, Clock::now());

  const Clock::time_point frameStart = Clock::now();
  loop_->Step();
  if (options_.timings && loop_->FirstFrameShown()) {
    const double firstMs = 1000.0 * Seconds(options_.processStart, *loop_->FirstFrameShown());
    // The processor time of every thread so far: on a busy machine the wall time waits for
    // the processor, this does not.
    const double cpuMs = 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    std::printf("timings: first frame shown %.1f ms after start, %.1f ms of processor time (arguments %.1f, "
                "engine and registry %.1f, window and context %.1f, renderer and scene %.1f, first frame %.1f ms); "
                "%d draw calls\n",
                firstMs, cpuMs, options_.argsMs, options_.setupMs - options_.argsMs, options_.windowMs, sceneMs,
                1000.0 * Seconds(frameStart, Clock::now()), gl_->Stats().drawCalls);
  }
  engine::RunUntilFinished(*loop_);
  runtime.RemoveSystem(sceneRenderer_.get());
  if (songDrop_) runtime.RemoveSystem(songDrop_.get());
  if (options_.timings) PrintFrameTimes();
  if (shots_ && !shots_->Succeeded()) {
    std::fprintf(stderr, "beatskate: %s\n", shots_->Failure().c_str());
    return 1;
  }
  if (!options_.screenshot.empty()) {
    const bool written = endShot_ ? endShotWritten_ : loop_->ScreenshotWritten();
    if (!written) return 1;
    std::printf("wrote %s after %lld frames\n", options_.screenshot.string().c_str(), static_cast<long long>(loop_->Frames()));
  }
  return loaded_ ? 0 : 1;
}

bool WindowRun::Start() {
  engine::Runtime& runtime = session_.Runtime();
  if (options_.demo) {
    BuildDemoScene(runtime);
    return true;
  }
  if (const std::string error = session_.Load(); !error.empty()) {
    ShowLoadError(runtime, error, *loop_);
    loaded_ = false;
    return true;
  }
  if (options_.level) {
    if (const std::string wrong = session_.LevelChoiceError(*options_.level); !wrong.empty()) {
      std::fprintf(stderr, "beatskate: %s\n", wrong.c_str());
      return false;
    }
  }
  if (!options_.importProgram.empty()) {
    songDrop_ = session_.SongDropTask(options_.importProgram);
    runtime.AddSystem(engine::FrameStage::Tasks, songDrop_.get());
  }
  const int saved = session_.CurrentLevel();
  const int level = options_.level.value_or(saved);
  if (options_.autoplay || !options_.script.empty() || endShot_) {
    LevelRunOptions run;
    run.level = level;
    run.section = options_.section;
    run.autoplay = options_.autoplay;
    run.script = options_.script;
    session_.DriveRun(run);
    driving_ = true;
  } else {
    chooseLevel_ = level != saved ? level : 0;
  }
  return true;
}

void WindowRun::BeforeFrame(float dt) {
  ++frame_;
  if (shots_) shots_->BeforeFrame(session_.Runtime());
  if (driving_) {
    session_.BeforeFrame(dt);
  } else if (chooseLevel_ > 0 && frame_ == 2) {
    session_.SelectLevel(chooseLevel_);
  }
}

bool WindowRun::AfterFrame(float dt) {
  if (options_.timings) {
    draws_.push_back(timed_->LastDrawSeconds());
    drawCalls_.push_back(gl_->Stats().drawCalls);
  }
  if (shots_ && shots_->AfterFrame(session_, *timed_, frame_)) return true;
  if (!loaded_ || !driving_) return false;
  session_.AfterFrame(dt);
  const RunProgress run = session_.Progress();
  // A level that could not be entered is on the game's error screen (and in the log).
  if (run.done && !reported_ && run.report.result != "error") {
    reported_ = true;
    std::printf("Beatskate %s (window): %s\n", session_.Runtime().Info().version.c_str(), FormatReport(run.report).c_str());
  }
  if (run.quitRequested) return true;
  // Half a second after the end screen showed, its texts and the runner's last pose settled.
  if (endShot_ && run.framesSinceEnd >= 30) {
    endShotWritten_ = engine::WritePng(timed_->ReadPixels(), options_.screenshot);
    return true;
  }
  return false;
}

void WindowRun::PrintFrameTimes() const {
  const auto& frames = loop_->RecordedFrames();
  // The first frame uploads every mesh, texture and glyph: it is the start-up's, not play's.
  if (frames.size() < 2) return;
  std::vector<double> total, run, own, present;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    total.push_back(frames[i].run + frames[i].present);
    run.push_back(frames[i].run);
    own.push_back(frames[i].run - (i < draws_.size() ? draws_[i] : 0.0));
    present.push_back(frames[i].present);
  }
  const Spread t = SpreadOf(total), r = SpreadOf(run), o = SpreadOf(own), p = SpreadOf(present);
  // Draw calls of the same frames: what is on screen, not how long the level is, sets them.
  std::vector<int> calls(drawCalls_.begin() + (drawCalls_.empty() ? 0 : 1), drawCalls_.end());
  std::sort(calls.begin(), calls.end());
  const int medianCalls = calls.empty() ? 0 : calls[calls.size() / 2], most = calls.empty() ? 0 : calls.back();
  std::printf("timings: %zu frames after the first, median / 99th percentile: frame %.2f / %.2f ms; "
              "before the swap %.2f / %.2f ms, of it ours (without the GL draw calls) %.2f / %.2f ms; "
              "swap %.2f / %.2f ms; draw calls median %d, most %d\n",
              total.size(), t.median, t.p99, r.median, r.p99, o.median, o.p99, p.median, p.p99, medianCalls, most);
}
