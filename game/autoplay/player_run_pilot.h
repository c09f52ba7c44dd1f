// Player run pilot: the autopilot steering the runs a player starts (no driven run, no script):
// at the start of each run it plans the level's pickups, then before each frame drags the
// pointer as the run needs, resumes a paused run with a tap, and lifts the finger when the run
// ends, so the end screen's button sees a fresh press. The browser page's tooling switches it
// on (GameSession::AutopilotPlayerRuns), so a gallery of the page's moments can play whole
// levels with the page's own taps starting them.
// Does: feed the pointer before a frame. Does not: start a run or press a button.
#pragma once

#include "game/autoplay/autopilot.h"  // the steering

namespace engine {
class Runtime;
}

class PlayerRunPilot {
public:
  // Feeds the pointer for the coming frame of `dt` seconds.
  void BeforeFrame(engine::Runtime& runtime, float dt);

private:
  Autopilot pilot_;
  bool steering_ = false;  // a run is being steered (planned at its start)
};
