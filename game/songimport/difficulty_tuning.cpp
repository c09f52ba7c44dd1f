/*
 * Turns a difficulty into the planner's numbers: the header's defaults stand for Normal, and Easy
 * or Hard overwrites some of them.
 */
#include "game/songimport/difficulty_tuning.h"

#include "game/runner/feet_model.h"  // the comfortable sway rate

namespace songimport {

DifficultyTuning TuningFor(SongDifficulty d) {
  DifficultyTuning t;  // Normal
  // Set before the branches, so Hard keeps the full rate and Easy halves it.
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
