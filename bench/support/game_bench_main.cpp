/*
 * Registers the game's types, then lets the harness parse flags and run.
 */
#include "bench/support/game_bench_main.h"

#include <benchmark/benchmark.h>  // the harness

#include "game/game_session.h"  // the catalogue

int RunGameBenchmarks(int argc, char** argv) {
  GameSession::RegisterTypes();
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows; a leftover argument exits with 1 before any
  // benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
