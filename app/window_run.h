// The game (or the engine's demo) in a window: the GL renderer over the scene, the start scene
// loaded, and the app loop run until the window closes or a frame limit. A load that fails
// shows the error screen (the log has the same line) instead of closing the window. With a
// level, the autopilot or a script, a level driver plays the run through the pointer, so a
// windowed run can be steered for screenshots and tests.
#pragma once

#include <chrono>      // the start of the process
#include <cstdint>     // frames
#include <filesystem>  // the screenshot
#include <optional>    // the level asked for
#include <string>      // the screenshot moment
#include <vector>      // scripted input

#include "engine/app/headless_loop.h"  // scripted input events

namespace engine {
class Runtime;
class Window;
}  // namespace engine

struct WindowRunOptions {
  bool demo = false;
  std::optional<int> level;  // none: the saved level
  bool autoplay = false;
  std::vector<engine::InputEvent> script;  // frames count from the start of the run
  int64_t maxFrames = 0;                   // 0: until the window closes (or the screenshot)
  std::filesystem::path screenshot;
  // When the screenshot is taken: empty, after maxFrames (default 1); "end", half a second
  // after the run's end screen (win or fail) shows.
  std::string screenshotAt;
  float frameTime = 0;  // > 0: each frame advances this much (screenshots: 1/60 unless told)
  bool timings = false;
  std::chrono::steady_clock::time_point processStart;
  double argsMs = 0;   // for --timings: parsing the arguments
  double setupMs = 0;  // ... and the engine with its type registry
  double windowMs = 0; // opening the window and its context
  std::string importProgram;  // the program run to import a dropped song; empty: drops are passed over
};

// Runs the window until it closes; the process's exit code: 0, or 1 when the game did not
// load, the level asked for is not in the listing or a screenshot asked for was not written.
// A level that fails to load later (the next level, one picked in the song list) shows the
// game's level error screen, from which the player goes back; the window stays.
int RunWindowed(engine::Runtime& runtime, engine::Window& window, const WindowRunOptions& options);
