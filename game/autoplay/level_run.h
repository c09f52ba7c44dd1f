// A level run for the headless game and the tests: loads the start scene (which runs the game's
// load sequence) and, for the headless run, plays one level the way a player would — the start
// control pressed through the interface, the run steered by the autopilot or a script — until
// the win or fail screen shows, then reports what happened. What runs the game reaches these
// through GameSession (game/game_session.h); the run's options and report are in run_reports.h.
#pragma once

#include <string>  // errors

#include "game/autoplay/run_reports.h"  // the run's options and report

namespace engine {
class Runtime;
}

// Loads "Scenes/Start". Returns an empty text when the game loaded, else why it did not
// (the file and line of a damaged table, a missing template).
std::string LoadStartScene(engine::Runtime& runtime);

// Plays one level on a loaded game; a level that cannot be entered ends the run as "error".
LevelRunReport PlayLevel(engine::Runtime& runtime, const LevelRunOptions& options);

// Empty when the level listing has `level`, else one line naming the levels there are.
std::string LevelChoiceError(int level);
