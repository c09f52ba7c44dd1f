/*
 * Turns the keyboard's state this frame into steering, menu steps and presses, written into the
 * caller's actions. Steering reads held keys; everything else reads this frame's presses.
 */
#include "game/input/key_actions.h"

#include "engine/app/runtime.h"                                 // the input
#include "engine/input/input.h"                                 // the keys
#include "game/framework/imagestate/image_component_manager.h"  // whether A is taken
#include "game/input/steering.h"                                // the rate

namespace {
// A null manager counts as no images placed, so A steers then.
bool ImagesTakeA() {
  const auto* images = Vantro::ImageState::ImageComponentManager::IfMade();
  return images && images->Placed();
}
}  // namespace

void KeyActions::AddActions(engine::Runtime& runtime, InputActions& actions) const {
  const engine::Input& in = runtime.GetInput();
  const bool left = in.KeyHeld(engine::KeyLeft) || (in.KeyHeld('A') && !ImagesTakeA());
  const bool right = in.KeyHeld(engine::KeyRight) || in.KeyHeld('D');
  // Both sides or neither write nothing, so what an earlier source set stays. One side alone
  // assigns the rate and so replaces an earlier source's instead of doubling it.
  if (left != right) {
    actions.steer.held = true;
    actions.steer.rate = right ? Steering::LaidRate : -Steering::LaidRate;
  }
  if (in.KeyPressedThisFrame(engine::KeyEnter) || in.KeyPressedThisFrame(' ')) {
    actions.confirm = {true, 0.0};
    actions.start = {true, 0.0};
  }
  // Right and left pressed in the same frame cancel to 0.
  actions.menu.across += (in.KeyPressedThisFrame(engine::KeyRight) ? 1 : 0) - (in.KeyPressedThisFrame(engine::KeyLeft) ? 1 : 0);
  actions.menu.down += (in.KeyPressedThisFrame(engine::KeyDown) ? 1 : 0) - (in.KeyPressedThisFrame(engine::KeyUp) ? 1 : 0);
  if (in.KeyPressedThisFrame(engine::KeyEscape) || in.KeyPressedThisFrame('P')) {
    actions.pause = {true, 0.0};
    actions.back = {true, 0.0};
  }
}
