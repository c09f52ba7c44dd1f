// The pointer (the mouse, the first finger) as an action source: a drag steers by its distance
// (steering.h: a share of the window's width, whatever the frame rate), a press is a confirm
// with its event's time where the platform gives it (the browser). Keys are key_actions.h's.
#pragma once

#include "game/input/input_actions.h"  // the contract

class PointerActions : public ActionSource {
public:
  void AddActions(engine::Runtime& runtime, InputActions& actions) const override;
};
