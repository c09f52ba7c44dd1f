#include "game/autoplay/autopilot.h"

#include "engine/input/input.h"                 // the pointer
#include "game/data/cube_data.h"                // pickups
#include "game/data/game_data_manager.h"        // tables
#include "game/input/steering.h"                // the drag a sway change needs
#include "game/runner/feet_model.h"             // lanes
#include "game/runner/normal_character.h"       // the current sway

void Autopilot::Plan() {
  plan_ = SwayPlan();
  for (const auto& cube : GameDataManager::ins()->Get<CubeData>()->CubeList)
    if (cube->type != "dead") plan_.AddPickup(cube->time / 1000.0f, FeetModel::LateralOf(cube->location));
  down_ = false;
}

void Autopilot::Follow(const SwayPlan& plan) {
  plan_ = plan;
  down_ = false;
}

void Autopilot::Steer(engine::Input& input, const NormalCharacter& runner, float runSeconds, float dt,
                      float windowWidth) {
  const float centre = windowWidth * 0.5f;
  if (!down_) {
    // Finger down: this frame only records where it is.
    x_ = centre;
    input.SetPointer(true, {x_, 0.0f});
    down_ = true;
    return;
  }
  if (dt <= 0.0f) return;
  // The sway follows the drag in the frame that comes (steering.h).
  const float want = plan_.SwayAt(runSeconds + dt);
  const float dx = Steering::DragFor(want - runner.aniStep, windowWidth);
  const float next = x_ + dx;
  if (next < 0.0f || next > windowWidth) {
    input.SetPointer(false, {x_, 0.0f});
    down_ = false;
    return;
  }
  x_ = next;
  input.SetPointer(true, {x_, 0.0f});
}

void Autopilot::Tap(engine::Input& input, glm::vec2 at) {
  if (down_) {
    input.SetPointer(false, input.PointerPosition());
    down_ = false;
    return;
  }
  x_ = at.x;
  input.SetPointer(true, at);
  down_ = true;
}
