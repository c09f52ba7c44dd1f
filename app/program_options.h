// The program's command line read into one struct: which mode runs (the game in a window or
// headless, the engine's demo, the save shown or reset, a song imported or removed or analysed)
// and its settings. `--import`, `--remove` and `--analyse` read their own arguments
// (song_commands.h).
// Does: check every argument (numbers, the input script, the shot list, the screenshot's
// moment) and say what is wrong in one line, or print the usage. Does not: start anything.
#pragma once

#include <cstdint>     // frames
#include <filesystem>  // the screenshot, the data folder
#include <optional>    // the level asked for, an early exit
#include <string>      // the screenshot's moment
#include <vector>      // scripted input

#include "app/shot_list.h"             // pictures at moments of a run
#include "engine/app/headless_loop.h"  // scripted input events

struct ProgramOptions {
  enum class Mode { Game, Demo, SaveShow, SaveReset, Import, Analyse };
  Mode mode = Mode::Game;
  // A window (a display is there, --window, --screenshot or --shots), else headless (--headless).
  bool windowed = false;
  std::optional<int> level;    // --level N; none: headless 1, windowed the saved level
  int section = 0;             // --section N: a practice of the level from its section N; 0: all of it
  bool autoplay = false;       // --autoplay
  std::filesystem::path dataDir;  // --data-dir DIR; empty: the player's (windowed) or a temporary one
  std::vector<engine::InputEvent> script;  // --script FILE
  float frameTime = 1.0f / 60.0f;          // --fps N: 1/N s a frame
  bool fpsGiven = false;
  int64_t maxFrames = 180;   // --frames N (headless default 180); 0 with --seconds
  bool framesGiven = false;
  double maxSeconds = 0;     // --seconds S
  std::filesystem::path screenshot;  // --screenshot FILE
  std::string screenshotAt;          // --screenshot-at end; empty: after the frames
  std::vector<ShotLine> shots;       // --shots FILE
  bool timings = false;              // --timings
};

// The options, or the exit code to end with at once (the usage or a line on stderr printed).
struct ParsedOptions {
  ProgramOptions options;
  std::optional<int> exitCode;
};

// Reads the arguments; `displayThere` is whether the environment names a display (windowed
// unless told otherwise).
ParsedOptions ParseOptions(int argc, char** argv, bool displayThere);

void PrintUsage();
