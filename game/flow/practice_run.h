// PracticeRun: a run of one level from one of its sections (game/track/level_sections.h),
// chosen on the level's song card. The game controller holds it while the practice lasts: its
// runs start at the section (the song there, the runner on its piece), a fail's retry starts
// that section again, and the saved current level stays the one the player had. Whoever
// records a run's result asks GameManager::Practice() and records nothing for a practice.
#pragma once

#include <cstdint>  // level numbers

struct PracticeRun {
  int32_t level = 0;       // the level practised
  int section = 0;         // its section, counted from 1 as the chooser shows them
  int piece = 0;           // the road row the section starts on
  double startSeconds = 0; // the song's position there
  int32_t savedLevel = 0;  // the player's current level, saved in place of `level` meanwhile
};
