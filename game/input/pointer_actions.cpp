/*
 * Turns the pointer's press into a confirm and its movement while held into a change of sway.
 */
#include "game/input/pointer_actions.h"

#include "engine/app/runtime.h"    // the input, the window's width
#include "engine/input/input.h"    // the pointer
#include "game/input/steering.h"   // the drag's gain

void PointerActions::AddActions(engine::Runtime& runtime, InputActions& actions) const {
  const engine::Input& input = runtime.GetInput();
  if (input.PointerPressedThisFrame()) {
    actions.steer.began = true;
    actions.confirm = {true, input.PointerPressAge()};
  }
  if (input.PointerHeld()) {
    actions.steer.held = true;
    // Added to what earlier sources gave: 54 units on a 540-wide window add 0.27.
    actions.steer.sway += Steering::SwayFor(input.PointerDelta().x, runtime.GetDisplay().windowSize.x);
  }
}
