// Beatskate's entry point: the game in a window when a display is there (or --window; see
// window_run.h); without one (or with --headless) one level played headless, by the autopilot
// unless a script steers, with a summary of the run. --demo shows the engine's demo scene
// instead of the game.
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

#include "app/analyse_command.h"             // --analyse
#include "app/demo_scene.h"                  // the demo
#include "app/import_command.h"              // --import, --remove
#include "app/window_run.h"                  // the game in a window
#include "game/autoplay/level_run.h"         // the headless game
#include "engine/app/engine_setup.h"         // the engine's classes
#include "engine/app/headless_loop.h"        // the headless loop
#include "engine/app/runtime.h"              // the engine
#include "engine/app/window_glfw.h"          // the desktop window
#include "engine/core/errors.h"              // script errors
#include "engine/reflect/type_registry.h"    // the catalogue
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

void PrintUsage() {
  std::printf(
      "usage: beatskate [--window | --headless] [--level N] [--autoplay] [--data-dir DIR]\n"
      "                 [--frames N | --seconds S] [--script FILE] [--screenshot FILE.png]\n"
      "                 [--screenshot-at end] [--fps N] [--timings] [--demo]\n"
      "  --level N       play level N (headless default 1; windowed: the saved level)\n"
      "  --autoplay      the autopilot presses start and steers (headless: the default\n"
      "                  without --script)\n"
      "  --data-dir DIR  keep saves in DIR (headless runs otherwise keep them in memory)\n"
      "  --demo          show the engine's demo scene instead of the game\n"
      "  --window        open a 540x960 window (the default when a display is there)\n"
      "  --headless      run without a window at 60 frames a second\n"
      "  --fps N         every frame advances 1/N s (headless; windowed: unpaced, as fast as\n"
      "                  frames go; screenshots use 60 unless told)\n"
      "  --frames N      stop after N frames (headless default 180; windowed: run until closed)\n"
      "  --screenshot F  with a window: draw N frames (default 1) and write the last one to F\n"
      "  --screenshot-at end  ... or shoot half a second after the run's end screen shows\n"
      "  --timings       print how long the first frame took to show and, windowed, the\n"
      "                  median and 99th percentile frame times at the end\n"
      "  --script FILE   input events; in the game, frames count from the start of the run\n"
      "  script lines are \"<frame> <verb> [args]\" with verbs down X Y, move X Y, up, key K,\n"
      "  keyup K, touch ID X Y, touchmove ID X Y, touchup ID, pause, resume, blur, focus, quit,\n"
      "  drop FILE (as if FILE were dropped on the window: it is imported as a level)\n"
      "       beatskate --save show | --save reset [--data-dir DIR]\n"
      "       beatskate --import FILE [--name NAME] [--data-dir DIR] | --remove NAME [--data-dir DIR]\n"
      "  --import FILE   make a song (Ogg Vorbis, WAV, FLAC, MP3) a level of the song list\n"
      "  --remove NAME   take an imported song out again\n"
      "       beatskate --analyse FILE   print the song's tempo, beats and onsets\n"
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

bool IsSaveCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--save") return true;
  return false;
}

// `--save show` and `--save reset` [--data-dir DIR]: the player's save (or the one kept in
// DIR), without starting the game.
int SaveCommand(int argc, char** argv) {
  std::string verb, dataDir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--save" && hasValue && verb.empty()) {
      verb = argv[++i];
    } else if (a == "--data-dir" && hasValue && dataDir.empty()) {
      dataDir = argv[++i];
    } else {
      verb.clear();
      break;
    }
  }
  if (verb != "show" && verb != "reset") {
    PrintUsage();
    return 2;
  }
  RegisterAllTypes();
  const std::filesystem::path folder =
      dataDir.empty() ? engine::AppPaths::Default().persistentData : std::filesystem::path(dataDir);
  const auto file = folder / "prefs.json";
  if (verb == "show") return Vantro::SaveData::ShowSave(file, std::cout);
  return Vantro::SaveData::ResetSave(file, std::cout);
}
}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point start = Clock::now();
  if (IsSaveCommand(argc, argv)) return SaveCommand(argc, argv);
  if (IsImportCommand(argc, argv)) return ImportCommand(argc, argv, RegisterAllTypes);
  if (IsAnalyseCommand(argc, argv)) return AnalyseCommand(argc, argv);
  engine::HeadlessOptions options;
  options.maxFrames = 180;
  bool framesGiven = false;
  bool fpsGiven = false;
  bool demo = false;
  bool autoplay = false;
  int level = 1;
  bool levelGiven = false;
  std::string screenshotAt;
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
      } else if (a == "--fps" && hasValue) {
        const double fps = std::stod(argv[++i]);
        if (!(fps >= 1 && fps <= 1000)) throw std::invalid_argument("fps");
        options.frameTime = static_cast<float>(1.0 / fps);
        fpsGiven = true;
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
        levelGiven = true;
      } else if (a == "--screenshot-at" && hasValue) {
        screenshotAt = argv[++i];
        if (screenshotAt != "end") {
          std::fprintf(stderr, "--screenshot-at takes \"end\" (the run's end screen), got \"%s\"\n", argv[i]);
          return 2;
        }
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
      WindowRunOptions run;
      run.demo = demo;
      if (levelGiven) run.level = level;
      run.autoplay = autoplay;
      run.script = options.script;
      if (framesGiven) run.maxFrames = options.maxFrames;
      if (fpsGiven) run.frameTime = options.frameTime;
      run.screenshot = screenshot;
      run.screenshotAt = screenshotAt;
      run.timings = timings;
      run.processStart = start;
      run.argsMs = argsMs;
      run.setupMs = setupMs;
      run.windowMs = MillisecondsSince(windowStart);
      run.importProgram = ProgramFile(argv[0]);
      return RunWindowed(runtime, *window, run);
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
    if (const std::string wrong = LevelChoiceError(level); !wrong.empty()) {
      std::fprintf(stderr, "beatskate: %s\n", wrong.c_str());
      return 1;
    }
    LevelRunOptions run;
    run.level = level;
    run.autoplay = autoplay || options.script.empty();
    run.script = options.script;
    run.frameTime = options.frameTime;
    if (options.maxSeconds > 0) run.maxSeconds = options.maxSeconds;
    const LevelRunReport r = PlayLevel(runtime, run);
    runtime.RemoveSystem(&sceneRenderer);
    // The level could not be entered: the log has the line that says why.
    if (r.result == "error") return 1;
    std::printf("Beatskate %s (headless): %s\n", runtime.Info().version.c_str(), FormatReport(r).c_str());
    if (timings) std::printf("timings: %lld frames in %.1f ms\n", static_cast<long long>(r.frames), MillisecondsSince(start));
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
