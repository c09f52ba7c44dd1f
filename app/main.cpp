// Beatskate's entry point: the command line read (program_options.h), then one function per
// mode: the game in a window when a display is there (or --window; see window_run.h); without
// one (or with --headless) one level played headless, by the autopilot unless a script steers,
// with a summary of the run; --demo shows the engine's demo scene instead of the game; the save
// shown or reset; a song imported, removed or analysed (song_commands.h). The game is reached
// through its session (game/game_session.h) only.
#include <chrono>      // --timings
#include <cstdio>      // printf of the summary
#include <cstdlib>     // getenv for the display
#include <filesystem>  // the headless run's data folder
#include <iostream>    // the save report
#include <string>      // the display's name
#include <unistd.h>    // getpid for the data folder's name

#include "app/demo_scene.h"                   // the demo
#include "app/program_options.h"              // the command line
#include "app/song_commands.h"                // --import, --remove, --analyse
#include "app/window_run.h"                   // the game in a window
#include "engine/app/headless_loop.h"         // the headless loop
#include "engine/app/runtime.h"               // the engine
#include "engine/app/window_glfw.h"           // the desktop window
#include "engine/reflect/type_registry.h"     // the catalogue's size
#include "engine/render/headless_renderer.h"  // drawing headless
#include "engine/render/scene_renderer.h"     // the scene side of drawing
#include "engine/ui/canvas_overlay.h"         // the interface over the 3D view
#include "game/game_session.h"                // the game

namespace {
using Clock = std::chrono::steady_clock;

// A fresh folder under the system's temporary folder, removed when this goes.
class TemporaryFolder {
public:
  std::filesystem::path Make() {
    path_ = std::filesystem::temp_directory_path() / ("beatskate-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    return path_;
  }
  ~TemporaryFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }

private:
  std::filesystem::path path_;
};

// This program's own file, run again to import a song dropped on the window.
std::string ProgramFile(const char* argv0) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self.string();
  return std::filesystem::absolute(argv0, ec).string();
}

double MillisecondsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

bool DisplayThere() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display && *display) || (wayland && *wayland);
}

// The classes of the engine, the game and the demo, once per process.
void RegisterAllTypes() { GameSession::RegisterTypes(RegisterDemoTypes); }

// `--save show` and `--save reset` [--data-dir DIR]: the player's save (or the one kept in
// DIR), without starting the game.
int SaveMode(const ProgramOptions& o) {
  RegisterAllTypes();
  const std::filesystem::path folder = o.dataDir.empty() ? engine::AppPaths::Default().persistentData : o.dataDir;
  if (o.mode == ProgramOptions::Mode::SaveShow) return GameSession::ShowSave(folder, std::cout);
  return GameSession::ResetSave(folder, std::cout);
}

// Drawing without a device: the headless renderer over the scene and its interface, a frame
// system of the runtime while this lives.
class HeadlessDrawing {
public:
  explicit HeadlessDrawing(engine::Runtime& runtime) : runtime_(runtime), scene_(renderer_), canvases_(runtime.GetScene()) {
    scene_.AddOverlaySource(&canvases_);
    runtime_.AddSystem(engine::FrameStage::Rendering, &scene_);
  }
  ~HeadlessDrawing() { runtime_.RemoveSystem(&scene_); }
  const engine::HeadlessRenderer& Renderer() const { return renderer_; }

private:
  engine::Runtime& runtime_;
  engine::HeadlessRenderer renderer_;
  engine::SceneRenderer scene_;
  engine::CanvasOverlay canvases_;
};

// One level played headless; prints its summary. 1 when the game or the level could not be
// loaded or the run neither won nor failed.
int HeadlessGame(GameSession& session, const ProgramOptions& o, Clock::time_point start) {
  engine::Runtime& runtime = session.Runtime();
  LevelRunReport r;
  {
    HeadlessDrawing drawing(runtime);
    if (const std::string error = session.Load(); !error.empty()) {
      std::fprintf(stderr, "beatskate: %s\n", error.c_str());
      return 1;
    }
    const int level = o.level.value_or(1);
    if (const std::string wrong = session.LevelChoiceError(level); !wrong.empty()) {
      std::fprintf(stderr, "beatskate: %s\n", wrong.c_str());
      return 1;
    }
    LevelRunOptions run;
    run.level = level;
    run.section = o.section;
    run.autoplay = o.autoplay || o.script.empty();
    run.script = o.script;
    run.frameTime = o.frameTime;
    if (o.maxSeconds > 0) run.maxSeconds = o.maxSeconds;
    r = session.PlayLevel(run);
  }
  // The level could not be entered: the log has the line that says why.
  if (r.result == "error") return 1;
  std::printf("Beatskate %s (headless): %s\n", runtime.Info().version.c_str(), FormatReport(r).c_str());
  if (o.timings) std::printf("timings: %lld frames in %.1f ms\n", static_cast<long long>(r.frames), MillisecondsSince(start));
  return r.result == "win" || r.result == "fail" ? 0 : 1;
}

// The engine's demo scene run headless for the frames asked for, with a report.
int HeadlessDemo(GameSession& session, const ProgramOptions& o, Clock::time_point start) {
  engine::Runtime& runtime = session.Runtime();
  HeadlessDrawing drawing(runtime);
  DemoReport report = BuildDemoScene(runtime);
  std::printf("Beatskate %s (headless): %zu classes registered, %zu nodes in the demo scene\n",
              runtime.Info().version.c_str(), engine::TypeRegistry::Main().All().size(), runtime.GetScene().NodeCount());
  engine::HeadlessOptions headless;
  headless.frameTime = o.frameTime;
  headless.maxFrames = o.maxFrames;
  headless.maxSeconds = o.maxSeconds;
  headless.script = o.script;
  engine::HeadlessResult result = engine::RunHeadless(runtime, headless);
  if (o.timings) std::printf("timings: %lld headless frames in %.1f ms\n", static_cast<long long>(result.frames), MillisecondsSince(start));
  PrintDemoReport(runtime, report, result);
  std::printf("  renderer: %d draw calls in the last frame\n", drawing.Renderer().Stats().drawCalls);
  return 0;
}

// The game or the demo: in a window when one opens (else headless, with one line), or headless.
int GameMode(ProgramOptions o, const char* argv0, Clock::time_point start) {
  const double argsMs = MillisecondsSince(start);
  RegisterAllTypes();
  const bool demo = o.mode == ProgramOptions::Mode::Demo;
  // A window plays sound on the device (or, with none, one line and the headless twin); a
  // headless run keeps the twin, since it runs frames faster than the device plays.
  SessionConfig config;
  config.runtime.audio = o.windowed ? engine::AudioOutput::Device : engine::AudioOutput::Headless;
  // A headless try of a level keeps its saves in a folder of its own, removed at the end, so it
  // never overwrites the player's progress; --data-dir names the folder to use instead.
  TemporaryFolder scratch;
  if (!o.dataDir.empty()) config.runtime.paths.persistentData = o.dataDir;
  else if (!o.windowed && !demo) config.runtime.paths.persistentData = scratch.Make();
  GameSession session(config);
  const double setupMs = MillisecondsSince(start);

  if (o.windowed) {
    const Clock::time_point windowStart = Clock::now();
    auto window = engine::GlfwWindow::Open(session.Runtime(), engine::WindowConfig{});
    if (window) {
      WindowRunOptions run;
      run.demo = demo;
      run.level = o.level;
      run.section = o.section;
      run.autoplay = o.autoplay;
      run.script = o.script;
      if (o.framesGiven) run.maxFrames = o.maxFrames;
      if (o.fpsGiven) run.frameTime = o.frameTime;
      run.screenshot = o.screenshot;
      run.screenshotAt = o.screenshotAt;
      run.shots = o.shots;
      run.timings = o.timings;
      run.processStart = start;
      run.argsMs = argsMs;
      run.setupMs = setupMs;
      run.windowMs = MillisecondsSince(windowStart);
      run.importProgram = ProgramFile(argv0);
      return WindowRun(session, *window, run).Run();
    }
    if (!o.screenshot.empty()) return 1;
    std::printf("no window could be opened; running headless\n");
  }
  return demo ? HeadlessDemo(session, o, start) : HeadlessGame(session, o, start);
}

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point start = Clock::now();
  const ParsedOptions parsed = ParseOptions(argc, argv, DisplayThere());
  if (parsed.exitCode) return *parsed.exitCode;
  switch (parsed.options.mode) {
    case ProgramOptions::Mode::SaveShow:
    case ProgramOptions::Mode::SaveReset: return SaveMode(parsed.options);
    case ProgramOptions::Mode::Import: return ImportCommand(argc, argv, RegisterAllTypes);
    case ProgramOptions::Mode::Analyse: return AnalyseCommand(argc, argv);
    case ProgramOptions::Mode::Game:
    case ProgramOptions::Mode::Demo: break;
  }
  return GameMode(parsed.options, argv[0], start);
}
