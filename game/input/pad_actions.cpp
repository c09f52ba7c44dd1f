/*
 * Turns the pad's stick, d-pad and buttons into this frame's actions. The stick sets a target and
 * the d-pad a rate, in separate fields, so both can be given in one frame.
 */
#include "game/input/pad_actions.h"

#include <algorithm>  // clamp
#include <cmath>      // fabs

#include "engine/app/runtime.h"   // the input
#include "engine/input/input.h"   // the pad
#include "game/input/steering.h"  // the rate

void PadActions::AddActions(engine::Runtime& runtime, InputActions& actions) const {
  const engine::Input& in = runtime.GetInput();
  const float x = in.PadStick().x;
  // A reading of exactly DeadZone still aims at nothing; just past it to the right the target
  // starts near 0.625, not at the middle.
  if (std::fabs(x) > DeadZone) {
    actions.steer.held = true;
    actions.steer.aimed = true;
    // Maps -1..1 to 0..1: x = 0.5 gives 0.75.
    actions.steer.target = std::clamp(0.5f + 0.5f * x, 0.0f, 1.0f);
  }
  const bool left = in.PadHeld(engine::PadDpadLeft), right = in.PadHeld(engine::PadDpadRight);
  if (left != right) {
    actions.steer.held = true;
    actions.steer.rate = right ? Steering::LaidRate : -Steering::LaidRate;
  }
  actions.menu.across += (in.PadPressedThisFrame(engine::PadDpadRight) ? 1 : 0) - (in.PadPressedThisFrame(engine::PadDpadLeft) ? 1 : 0);
  actions.menu.down += (in.PadPressedThisFrame(engine::PadDpadDown) ? 1 : 0) - (in.PadPressedThisFrame(engine::PadDpadUp) ? 1 : 0);
  if (in.PadPressedThisFrame(engine::PadSouth)) {
    actions.confirm = {true, 0.0};
    actions.start = {true, 0.0};
  }
  if (in.PadPressedThisFrame(engine::PadStart)) actions.pause = {true, 0.0};
}
