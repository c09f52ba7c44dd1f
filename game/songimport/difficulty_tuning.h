// The three ways to play an imported song, chosen at import: what each asks of the player.
//  - Easy: pickups only on the strongest onsets and a beat apart at least, lanes moving a half
//    lane at a time, the sway asked for at half a finger's comfortable rate, obstacles only in
//    the loudest sections, at every second gap, from 16 s on, in the lane farthest from the body.
//  - Normal: the level the game has always laid (the same bytes as before there was a choice).
//  - Hard: pickups on nearly every onset near a beat, lanes leaping further with the pitch, obstacles in all but
//    the quiet sections from 4 s on, two in a gap of two beats, in the clear lane nearest the
//    body (a late sway hits them); the sway asked for up to the same comfortable rate as
//    Normal, never beyond.
// Does not: lay anything (song_level.h and level_laying.h read these numbers), or store the
// choice (game/data/song_difficulty.h names its file, song_library.h installs it).
#pragma once

#include "game/data/song_difficulty.h"  // the three

namespace songimport {

// The numbers the level's planner and writer take from a difficulty.
struct DifficultyTuning {
  float strongOnsets = 0.35f;        // onsets below this quantile of strength get no pickup
  double pickupGapBeats = 0.5;       // pickups keep at least this many beats apart
  double smallStep = 0.5, leapStep = 1.0;  // lanes moved for a small and a large rise of pitch
  float obstacleSection = 0.55f;         // sections at least this loud get obstacles
  double firstObstacleSeconds = 8;   // none before
  int obstacleEvery = 1;             // an obstacle in every n-th gap between pickups that has room
  bool obstaclePerBeat = false;      // as many obstacles in a gap as it has whole beats, else one
  bool obstacleNearBody = false;     // the clear lane nearest the body, else the farthest
  float swayRate = 3.0f;             // the fastest sway per second asked (at most FeetModel's)
};

DifficultyTuning TuningFor(SongDifficulty d);

}  // namespace songimport
