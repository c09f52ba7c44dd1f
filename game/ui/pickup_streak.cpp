/*
 * A forward-only cursor passes each cube at most once between resets, so a miss ends one streak
 * only.
 */
#include "game/ui/pickup_streak.h"

void PickupStreak::Reset() {
  count_ = 0;
  next_ = 0;
}

void PickupStreak::Pass(float trackMs, std::size_t cubeCount, const std::function<Cube(std::size_t)>& cubeAt) {
  while (next_ < cubeCount) {
    const Cube cube = cubeAt(next_);
    if (cube.timeMs + kMissGraceMs > trackMs) return;
    if (cube.pickup && cube.stillThere) count_ = 0;
    ++next_;
  }
}
