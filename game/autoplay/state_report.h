// Reading the StateReport (run_reports.h) off the live game: frames drawn, the screen
// shown, the level, how far the run is into the track, the song's position as heard, the score,
// the runner's state, its sway and where its feet are across the track. GameSession::State
// answers it.
// Does: read the live game; answer zeros and an empty screen name before the game has loaded.
// Does not: change anything.
#pragma once

#include <cstdint>  // frame counts

#include "game/autoplay/run_reports.h"  // StateReport

StateReport ReadStateReport(int64_t frames);
