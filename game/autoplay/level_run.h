// A level run for the headless game and the tests: loads the start scene (which runs the game's load sequence) and, for the
// headless run, plays one level the way a player would — the start control pressed through
// the interface, the run steered by the autopilot or a script — until the win or fail screen
// shows, then reports what happened.
#pragma once

#include <cstdint>  // frames
#include <string>   // results
#include <vector>   // scripted input

#include "engine/app/headless_loop.h"  // scripted input events
#include "game/runner/sway_plan.h"     // a plan of the caller's

namespace engine {
class Runtime;
}

// Loads "Scenes/Start". Returns an empty text when the game loaded, else why it did not
// (the file and line of a damaged table, a missing template).
std::string LoadStartScene(engine::Runtime& runtime);

struct LevelRunOptions {
  int level = 1;
  bool autoplay = false;
  const SwayPlan* plan = nullptr;  // with autoplay: this plan instead of the level's pickups
  float frameTime = 1.0f / 60.0f;
  std::vector<engine::InputEvent> script;  // frames count from the press of the start control
  double maxSeconds = 0;                   // of frames, held ones too; 0: the level's length plus a minute
};

struct LevelRunReport {
  int level = 0;
  // "win", "fail", "timeout", "quit" (the script said so), "not started" or "error" (the level
  // could not be entered: `error` says why, with its file and line)
  std::string result;
  std::string error;
  int score = 0;
  int pickups = 0;       // collected
  int totalPickups = 0;  // cubes and diamonds of the level
  double runSeconds = 0;   // from the start of the run to its end
  double songSeconds = 0;  // the level's length: the start of its last piece
  int64_t frames = 0;
  int gameEndEvents = 0;
  float sway = 0;           // the runner's sway at the end
  double loopSeconds = 0;  // wall-clock time the run's frames took (steering included)
};

// Plays one level on a loaded game; a level that cannot be entered ends the run as "error".
LevelRunReport PlayLevel(engine::Runtime& runtime, const LevelRunOptions& options);

// Empty when the level listing has `level`, else one line naming the levels there are.
std::string LevelChoiceError(int level);

std::string FormatReport(const LevelRunReport& report);
