// The first game pad as an action source. Its left stick's position is the sway it aims at
// (full left the left edge, centre the middle, full right the right edge), reached at the rate
// the levels are laid for at most; inside the dead zone the stick aims at nothing, so a stick
// let go leaves the sway where it is and a pad lying on the desk does not fight the keys or
// the pointer. The d-pad steers and steps through a screen's controls as the arrow keys do; the south button confirms and presses
// the shown screen's button; the start button pauses.
#pragma once

#include "game/input/input_actions.h"  // the contract

class PadActions : public ActionSource {
public:
  static constexpr float DeadZone = 0.25f;  // of the stick's reach, sideways

  void AddActions(engine::Runtime& runtime, InputActions& actions) const override;
};
