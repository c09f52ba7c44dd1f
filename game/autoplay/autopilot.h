// Autopilot: plays a level the way a player would, through the pointer only. It plans the sway
// that collects every pickup of the current level's cube table (the same plan the level writer
// checks obstacles against) and each frame drags the pointer by what the runner's steering
// needs to follow it. When a drag would leave the window it lifts the finger for one frame and
// puts it down again in the middle, as a player would; a paused run it resumes with a tap.
#pragma once

#include <glm/vec2.hpp>  // pointer positions

#include "game/runner/sway_plan.h"  // the plan

namespace engine {
class Input;
}
class NormalCharacter;

class Autopilot {
public:
  // Plans from the current level's cube table (read when the level was built).
  void Plan();
  // Follows a plan of its own instead (tests steer into an obstacle with one).
  void Follow(const SwayPlan& plan);
  // Feeds the pointer for the coming frame of `dt` seconds, `runSeconds` into the run.
  void Steer(engine::Input& input, const NormalCharacter& runner, float runSeconds, float dt,
             float windowWidth);
  // A held run waits for a tap on its Resume button, which a finger kept down never makes:
  // lifts the finger this frame and puts it down on `at` the next, as a player taps to go on.
  void Tap(engine::Input& input, glm::vec2 at);

  const SwayPlan& GetPlan() const { return plan_; }

private:
  SwayPlan plan_;
  float x_ = 0.0f;
  bool down_ = false;
};
