// Beatskate's entry point. Until the game's scenes exist it runs the engine's headless loop on
// a small demo scene and prints what happened.
#include <cstdio>   // printf of the summary
#include <fstream>  // input scripts
#include <sstream>  // reading a script file
#include <string>   // arguments

#include "app/demo_scene.h"               // the demo
#include "engine/app/engine_setup.h"      // the engine's classes
#include "engine/app/headless_loop.h"     // the loop
#include "engine/app/runtime.h"           // the engine
#include "engine/core/errors.h"           // script errors
#include "engine/reflect/type_registry.h" // the catalogue
#include "game/framework/expand/game_load_attribute.h"  // start-up hooks
#include "game/game_types.h"              // the game's classes

int main(int argc, char** argv) {
  engine::HeadlessOptions options;
  options.maxFrames = 180;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    try {
      if (a == "--frames" && hasValue) {
        options.maxFrames = std::stoll(argv[++i]);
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
      } else {
        std::printf("usage: beatskate [--frames N | --seconds S] [--script FILE]\n"
                    "  runs headless at 60 frames a second; script lines are \"<frame> <verb> [args]\"\n"
                    "  with verbs down X Y, move X Y, up, key K, keyup K, pause, resume, blur, focus, quit\n");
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

  engine::TypeRegistry& registry = engine::TypeRegistry::Main();
  engine::RegisterEngineTypes(registry);
  RegisterGameTypes(registry);
  RegisterDemoTypes(registry);
  registry.Seal();

  GameLoadAttribute::BeforeGameLoad();
  engine::Runtime runtime;
  DemoReport report = BuildDemoScene(runtime);
  GameLoadAttribute::AfterGameLoad();
  GameLoadAttribute::GameLoad();

  std::printf("Beatskate %s (headless): %zu classes registered, %zu nodes in the demo scene\n",
              runtime.Info().version.c_str(), registry.All().size(), runtime.GetScene().NodeCount());
  engine::HeadlessResult result = engine::RunHeadless(runtime, options);
  PrintDemoReport(runtime, report, result);
  return 0;
}
