/*
 * Both sets of classes are registered before the catalogue is sealed, and only then does the
 * harness read the command line. An argument it doesn't know ends the program with status 1 before
 * a benchmark runs.
 */
#include "bench/support/game_bench_main.h"

#include <benchmark/benchmark.h>  // the harness

#include "engine/app/engine_setup.h"       // the engine's classes
#include "engine/reflect/type_registry.h"  // the catalogue
#include "game/game_types.h"               // the game's classes

int RunGameBenchmarks(int argc, char** argv) {
  engine::RegisterEngineTypes(engine::TypeRegistry::Main());
  RegisterGameTypes(engine::TypeRegistry::Main());
  engine::TypeRegistry::Main().Seal();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
