// Beatskate's entry point. Until the game's scenes exist it shows a small demo scene: in a
// window when a display is there (or --window), headless otherwise (or --headless).
#include <chrono>   // --timings
#include <cstdio>   // printf of the summary
#include <cstdlib>  // getenv for the display
#include <fstream>  // input scripts
#include <iostream> // the save report
#include <memory>   // the chosen backends
#include <sstream>  // reading a script file
#include <string>   // arguments

#include "app/demo_scene.h"                  // the demo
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

double MillisecondsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void PrintUsage() {
  std::printf(
      "usage: beatskate [--window | --headless] [--frames N | --seconds S] [--script FILE]\n"
      "                 [--screenshot FILE.png] [--timings]\n"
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
      DemoReport report = BuildDemoScene(runtime);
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
