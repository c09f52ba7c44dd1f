// Level driver: plays one level of a loaded game frame by frame the way a player would — the
// start control pressed and released where it is drawn, then the run steered by the autopilot
// or a script of input events — and watches for the win or fail screen. The caller runs the
// frames: the headless run (PlayLevel) in a tight loop, the window from its app loop, so both
// press, steer and report in the same frames.
//
// Frames, as the caller counts them from 1: frame 1 lets every screen wire itself; before frame
// 2 the level is chosen (when another is current) and the pointer pressed on the start
// control; before frame 3 it is released, which starts the run; from frame 4 on the run steps.
// Script frames count from the first frame of the run (script frame 1 is frame 4) and go on
// after its end, while the caller runs frames (a window: to press the end screen's button).
// Does: feed pointer and application events, count the run's frames and seconds, report.
// Does not: run frames, draw, or touch the game's flow beyond choosing the level.
#pragma once

#include <chrono>   // the run's wall-clock time
#include <cstddef>  // script position
#include <cstdint>  // frames

#include "engine/core/object.h"         // the event watch may die with the scene
#include "game/autoplay/autopilot.h"    // steering
#include "game/autoplay/run_reports.h"  // options and report

namespace engine {
class Runtime;
}
class RunWatch;

class LevelDriver {
public:
  enum class Phase { Wiring, Press, Release, Running, Done };

  explicit LevelDriver(LevelRunOptions options);

  // Feeds the input of the coming frame of `dt` seconds.
  void BeforeFrame(engine::Runtime& runtime, float dt);
  // Looks at what the frame did: the run's start, its end, its time.
  void AfterFrame(engine::Runtime& runtime, float dt);

  Phase GetPhase() const { return phase_; }
  bool Done() const { return phase_ == Phase::Done; }
  // Frames since the end screen first showed (0 while none shows).
  int64_t FramesSinceEnd() const { return framesSinceEnd_; }
  // The script asked to quit (the run ends as "quit").
  bool QuitRequested() const { return quit_; }
  // What happened so far; complete once Done.
  LevelRunReport Report() const;

private:
  void Start(engine::Runtime& runtime);
  void Finish(engine::Runtime& runtime, const char* result);

  LevelRunOptions options_;
  Phase phase_ = Phase::Wiring;
  LevelRunReport report_;
  Autopilot pilot_;
  engine::Ref<RunWatch> watch_;
  std::size_t nextEvent_ = 0;
  int64_t scriptFrame_ = 0;  // frames since the run started
  double limit_ = 0;
  double frameSeconds_ = 0;  // frame time since the run started, held frames included
  int64_t framesSinceEnd_ = 0;
  bool quit_ = false;
  bool moving_ = false;  // the runner was moving when the frame began
  std::chrono::steady_clock::time_point loopStart_;
};
