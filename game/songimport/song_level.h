// Turns a song's analysis (its beats, onsets and sections) into a level plan for the level
// writer, so an imported song is laid out under the same rules as the shipped levels:
//  - the track's pieces end on beats: mostly straight stretches, with bends and arcs, and a
//    dip or a ramp with its flight in the louder sections; each section starts on a beat with
//    the next colour theme of the palette the song picks, and a section louder than the one before starts on a speed-up piece;
//  - pickups sit on the strong onsets near a beat (the sound the player hears), their lanes
//    rising and falling with the onsets' pitch; obstacles go between them in the loud sections;
//  - the last piece starts on the last beat, where the song ends.
// Raises LevelError when the analysis has too few beats to lay a level from.
#pragma once

#include <string>  // names

#include "game/songimport/level_laying.h"
#include "game/songimport/song_analysis.h"
#include "game/songimport/difficulty_tuning.h"  // what the level asks of the player

namespace content {

struct SongLevelOptions {
  std::string name = "imported song";  // for faults
  double speed = 10;                    // the level's one ground speed, world units per second
  int themes = 4;                       // colour themes of a palette (a shipped level's four)
  int palettes = 3;                     // palettes the track settings hold, one per shipped level
  float loudSection = 0.55f;            // sections at least this loud (0..1) get a flight or a dip
  // The pickups' density, the obstacles' number and places, and the sway asked; the first
  // obstacle waits so that the player finds the song's feel first.
  songimport::DifficultyTuning tuning = songimport::TuningFor(songimport::SongDifficulty::Normal);
  unsigned seed = 1;                    // picks the piece kinds; the same song gives the same level
};

LevelPlan PlanSongLevel(const SongAnalysis& song, const SongLevelOptions& options = {});

// The palette (0 to palettes - 1) whose themes a song's level takes, worked out from its beats:
// the same song always gets the same one, and different songs mostly differ.
int SongPalette(const SongAnalysis& song, int palettes);

}  // namespace content
