// Beatskate's entry point: the game in a window when a display is there (or --window); without
// one (or with --headless) one level played headless, by the autopilot unless a script steers,
// with a summary of the run. --demo shows the engine's demo scene instead of the game.
#include <chrono>   // --timings
#include <cstdio>   // printf of the summary
#include <cstdlib>  // getenv for the display
#include <filesystem>  // the headless run's data folder
#include <fstream>  // input scripts
#include <iostream> // the save report
#include <memory>   // the chosen backends
#include <sstream>  // reading a script file
#include <string>   // arguments
#include <unistd.h>  // getpid for the data folder's name

#include "app/demo_scene.h"                  // the demo
#include "game/autoplay/level_run.h"         // the headless game
#include "engine/app/app_loop.h"             // the windowed loop
#include "engine/app/engine_setup.h"         // the engine's classes
#include "engine/app/headless_loop.h"        // the headless loop
#include "engine/app/runtime.h"              // the engine
#include "engine/app/window_glfw.h"          // the desktop window
#include "engine/core/errors.h"              // script errors
#include "engine/reflect/type_registry.h"    // the catalogue
#include "engine/render/gl/gl_renderer.h"    // drawing in the window
#include "engine/render/headless_renderer.h" // drawing headless
#include "engine/render/scene_renderer.h"    // the scene side of drawing
#include "engine/ui/canvas_overlay.h"         // the interface over the 3D view
#include "game/framework/expand/game_load_attribute.h"  // start-up hooks
#include "game/framework/savedata/save_tool.h"  // --save show / reset
#include "game/game_types.h"                 // the game's classes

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

double MillisecondsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void PrintUsage() {
  std::printf(
      "usage: beatskate [--window | --headless] [--level N] [--autoplay] [--data-dir DIR]\n"
      "                 [--frames N | --seconds S] [--script FILE] [--screenshot FILE.png]\n"
      "                 [--timings] [--demo]\n"
      "  --level N       headless: play level N (default 1)\n"
      "  --autoplay      headless: the autopilot steers (the default without --script)\n"
      "  --data-dir DIR  keep saves in DIR (headless runs otherwise keep them in memory)\n"
      "  --demo          show the engine's demo scene instead of the game\n"
      "  --window        open a 540x960 window (the default when a display is there)\n"
      "  --headless      run without a window at 60 frames a second\n"
      "  --frames N      stop after N frames (headless default 180; windowed: run until closed)\n"
      "  --screenshot F  with a window: draw N frames (default 1) and write the last one to F\n"
      "  --timings       print how long the program took to show its first frame\n"
      "  script lines are \"<frame> <verb> [args]\" with verbs down X Y, move X Y, up, key K,\n"
      "  keyup K, touch ID X Y, touchmove ID X Y, touchup ID, pause, resume, blur, focus, quit\n"
      "       beatskate --save show | --save reset\n"
      "  --save show     print the stored save records decoded, or why a value is not read\n"
      "  --save reset    move the save aside (prefs.json.reset); the next start has no save\n");
}

void RegisterAllTypes() {
  engine::TypeRegistry& registry = engine::TypeRegistry::Main();
  engine::RegisterEngineTypes(registry);
  RegisterGameTypes(registry);
  RegisterDemoTypes(registry);
  registry.Seal();
}

// `--save show` and `--save reset`: the player's save, without starting the game.
int SaveCommand(const std::string& verb) {
  RegisterAllTypes();
  const auto file = engine::AppPaths::Default().persistentData / "prefs.json";
  if (verb == "show") return Vantro::SaveData::ShowSave(file, std::cout);
  return Vantro::SaveData::ResetSave(file, std::cout);
}
}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point start = Clock::now();
  if (argc == 3 && std::string(argv[1]) == "--save" &&
      (std::string(argv[2]) == "show" || std::string(argv[2]) == "reset"))
    return SaveCommand(argv[2]);
  engine::HeadlessOptions options;
  options.maxFrames = 180;
  bool framesGiven = false;
  bool demo = false;
  bool autoplay = false;
  int level = 1;
  std::string dataDir;
  bool timings = false;
  std::string screenshot;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  bool windowed = (display && *display) || (wayland && *wayland);
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    try {
      if (a == "--frames" && hasValue) {
        options.maxFrames = std::stoll(argv[++i]);
        framesGiven = true;
      } else if (a == "--seconds" && hasValue) {
        options.maxSeconds = std::stod(argv[++i]);
        options.maxFrames = 0;
      } else if (a == "--script" && hasValue) {
        std::ifstream file(argv[++i]);
        if (!file) {
          std::fprintf(stderr, "cannot read input script %s\n", argv[i]);
          return 2;
        }
        std::stringstream text;
        text << file.rdbuf();
        options.script = engine::ParseInputScript(text.str());
      } else if (a == "--screenshot" && hasValue) {
        screenshot = argv[++i];
        windowed = true;
      } else if (a == "--level" && hasValue) {
        level = std::stoi(argv[++i]);
      } else if (a == "--autoplay") {
        autoplay = true;
      } else if (a == "--data-dir" && hasValue) {
        dataDir = argv[++i];
      } else if (a == "--demo") {
        demo = true;
      } else if (a == "--timings") {
        timings = true;
      } else if (a == "--window") {
        windowed = true;
      } else if (a == "--headless") {
        windowed = false;
      } else {
        PrintUsage();
        return a == "--help" ? 0 : 2;
      }
    } catch (const engine::FormatError& e) {
      std::fprintf(stderr, "%s: %s\n", a.c_str(), e.what());
      return 2;
    } catch (const std::exception&) {
      std::fprintf(stderr, "%s needs a number, got \"%s\"\n", a.c_str(), argv[i]);
      return 2;
    }
  }
  if (!screenshot.empty() && !windowed) {
    std::fprintf(stderr, "--screenshot needs a window; drop --headless\n");
    return 2;
  }

  const double argsMs = MillisecondsSince(start);
  RegisterAllTypes();
  const engine::TypeRegistry& registry = engine::TypeRegistry::Main();

  GameLoadAttribute::BeforeGameLoad();
  // A window plays sound on the device (or, with none, one line and the headless twin); a
  // headless run keeps the twin, since it runs frames faster than the device plays.
  engine::RuntimeConfig config;
  config.audio = windowed ? engine::AudioOutput::Device : engine::AudioOutput::Headless;
  // A headless try of a level keeps its saves in a folder of its own, removed at the end, so it
  // never overwrites the player's progress; --data-dir names the folder to use instead.
  TemporaryFolder scratch;
  if (!dataDir.empty()) config.paths.persistentData = dataDir;
  else if (!windowed && !demo) config.paths.persistentData = scratch.Make();
  engine::Runtime runtime(config);
  const double setupMs = MillisecondsSince(start);

  if (windowed) {
    const Clock::time_point windowStart = Clock::now();
    auto window = engine::GlfwWindow::Open(runtime, engine::WindowConfig{});
    if (!window) {
      if (!screenshot.empty()) return 1;
      std::printf("no window could be opened; running headless\n");
      windowed = false;
    } else {
      const double windowMs = MillisecondsSince(windowStart);
      const Clock::time_point sceneStart = Clock::now();
      engine::GlRenderer gl(runtime.Paths().assets / "Shaders");
      engine::SceneRenderer sceneRenderer(gl);
      engine::CanvasOverlay canvases(runtime.GetScene());
      sceneRenderer.AddOverlaySource(&canvases);
      runtime.AddSystem(engine::FrameStage::Rendering, &sceneRenderer);
      DemoReport report;
      if (demo) {
        report = BuildDemoScene(runtime);
      } else if (const std::string error = LoadStartScene(runtime); !error.empty()) {
        std::fprintf(stderr, "beatskate: %s\n", error.c_str());
        return 1;
      }
      GameLoadAttribute::AfterGameLoad();
      GameLoadAttribute::GameLoad();
      engine::AppLoopOptions loopOptions;
      loopOptions.screenshot = screenshot;
      if (framesGiven) loopOptions.maxFrames = options.maxFrames;
      if (!screenshot.empty()) loopOptions.fixedFrameTime = 1.0f / 60.0f;
      engine::AppLoop loop(runtime, *window, gl, loopOptions);
      const double sceneMs = MillisecondsSince(sceneStart);
      const Clock::time_point frameStart = Clock::now();
      loop.Step();
      if (timings && loop.FirstFrameShown()) {
        const double firstMs = std::chrono::duration<double, std::milli>(*loop.FirstFrameShown() - start).count();
        std::printf("timings: first frame shown %.1f ms after start (arguments %.1f, engine and registry %.1f, "
                    "window and context %.1f, renderer and scene %.1f, first frame %.1f ms); %d draw calls\n",
                    firstMs, argsMs, setupMs - argsMs, windowMs, sceneMs, MillisecondsSince(frameStart) , gl.Stats().drawCalls);
      }
      engine::RunUntilFinished(loop);
      runtime.RemoveSystem(&sceneRenderer);
      if (!screenshot.empty()) {
        if (!loop.ScreenshotWritten()) return 1;
        std::printf("wrote %s after %lld frames\n", screenshot.c_str(), static_cast<long long>(loop.Frames()));
      }
      (void)report;
      return 0;
    }
  }

  engine::HeadlessRenderer headless;
  engine::SceneRenderer sceneRenderer(headless);
  engine::CanvasOverlay canvases(runtime.GetScene());
  sceneRenderer.AddOverlaySource(&canvases);
  runtime.AddSystem(engine::FrameStage::Rendering, &sceneRenderer);
  if (!demo) {
    const std::string error = LoadStartScene(runtime);
    GameLoadAttribute::AfterGameLoad();
    GameLoadAttribute::GameLoad();
    if (!error.empty()) {
      std::fprintf(stderr, "beatskate: %s\n", error.c_str());
      return 1;
    }
    LevelRunOptions run;
    run.level = level;
    run.autoplay = autoplay || options.script.empty();
    run.script = options.script;
    run.frameTime = options.frameTime;
    if (options.maxSeconds > 0) run.maxSeconds = options.maxSeconds;
    const LevelRunReport r = PlayLevel(runtime, run);
    std::printf("Beatskate %s (headless): %s\n", runtime.Info().version.c_str(), FormatReport(r).c_str());
    if (timings) std::printf("timings: %lld frames in %.1f ms\n", static_cast<long long>(r.frames), MillisecondsSince(start));
    runtime.RemoveSystem(&sceneRenderer);
    return r.result == "win" || r.result == "fail" ? 0 : 1;
  }
  DemoReport report = BuildDemoScene(runtime);
  GameLoadAttribute::AfterGameLoad();
  GameLoadAttribute::GameLoad();

  std::printf("Beatskate %s (headless): %zu classes registered, %zu nodes in the demo scene\n",
              runtime.Info().version.c_str(), registry.All().size(), runtime.GetScene().NodeCount());
  engine::HeadlessResult result = engine::RunHeadless(runtime, options);
  if (timings) std::printf("timings: %lld headless frames in %.1f ms\n", static_cast<long long>(result.frames), MillisecondsSince(start));
  PrintDemoReport(runtime, report, result);
  std::printf("  renderer: %d draw calls in the last frame\n", headless.Stats().drawCalls);
  runtime.RemoveSystem(&sceneRenderer);
  return 0;
}
