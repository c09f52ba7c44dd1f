/*
 * Turns a difficulty into its words and the level writer's settings, and reads a typed word back
 * by comparing it with the same words it prints, so the two directions cannot drift apart.
 */
#include "game/songimport/song_difficulty.h"

#include <cctype>  // tolower, isspace

#include "game/runner/feet_model.h"  // the comfortable sway rate

namespace songimport {

const char* DifficultyWord(SongDifficulty d) {
  switch (d) {
    case SongDifficulty::Easy: return "easy";
    case SongDifficulty::Hard: return "hard";
    default: return "normal";
  }
}

const char* DifficultyTitle(SongDifficulty d) {
  switch (d) {
    case SongDifficulty::Easy: return "EASY";
    case SongDifficulty::Hard: return "HARD";
    default: return "NORMAL";
  }
}

// Blanks around the word and its case are ignored: " Hard " is trimmed, lowered to "hard" and
// matches; an empty or unknown word gives nullopt, not Normal.
std::optional<SongDifficulty> DifficultyFromWord(std::string_view word) {
  while (!word.empty() && std::isspace(static_cast<unsigned char>(word.front()))) word.remove_prefix(1);
  while (!word.empty() && std::isspace(static_cast<unsigned char>(word.back()))) word.remove_suffix(1);
  std::string lower;
  for (char c : word) lower += char(std::tolower(static_cast<unsigned char>(c)));
  // A difficulty missing from this list is never recognised, even if DifficultyWord names it.
  for (SongDifficulty d : {SongDifficulty::Easy, SongDifficulty::Normal, SongDifficulty::Hard})
    if (lower == DifficultyWord(d)) return d;
  return std::nullopt;
}

DifficultyTuning TuningFor(SongDifficulty d) {
  DifficultyTuning t;  // Normal
  // Set before the branches: Easy halves it, while Hard keeps the same rate as Normal.
  t.swayRate = FeetModel::MaxSwayRate;
  if (d == SongDifficulty::Easy) {
    t.strongOnsets = 0.6f;
    t.pickupGapBeats = 1.0;
    t.smallStep = 0.5, t.leapStep = 0.5;
    t.obstacleSection = 0.7f;
    t.firstObstacleSeconds = 16;
    t.obstacleEvery = 2;
    t.swayRate = FeetModel::MaxSwayRate * 0.5f;
  } else if (d == SongDifficulty::Hard) {
    t.strongOnsets = 0.1f;
    t.obstaclePerBeat = true;
    t.smallStep = 1.0, t.leapStep = 1.5;
    t.obstacleSection = 0.35f;
    t.firstObstacleSeconds = 4;
    t.obstacleNearBody = true;
  }
  return t;
}

}  // namespace songimport
