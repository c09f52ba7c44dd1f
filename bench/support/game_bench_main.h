// The body of main for a benchmark program that plays the game: fills the class catalogue with
// the engine's and the game's classes and seals it (the scenes name them), then runs the
// benchmarks the command line selects. Answers main's exit status.
#pragma once

int RunGameBenchmarks(int argc, char** argv);
