// Beatskate's entry point. Until the game's scenes exist it runs the engine's headless loop on
// a small demo scene and prints what happened.
#include <cstdio>   // printf of the summary
#include <string>   // arguments

#include "app/demo_scene.h"               // the demo
#include "engine/app/headless_loop.h"     // the loop
#include "engine/app/runtime.h"           // the engine
#include "engine/reflect/type_registry.h" // the catalogue
#include "game/framework/expand/game_load_attribute.h"  // start-up hooks
#include "game/game_types.h"              // the game's classes

int main(int argc, char** argv) {
  engine::HeadlessOptions options;
  options.maxFrames = 180;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) options.maxFrames = std::stoll(argv[++i]);
  }

  engine::TypeRegistry& registry = engine::TypeRegistry::Main();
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
