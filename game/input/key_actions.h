// The keyboard as an action source: the left and right arrows and A/D steer at the rate the
// levels are laid for while held (both sides held: none), and stop where the sway is when let
// go; Enter and Space confirm and press the shown screen's button; Escape and P pause and go
// back; the four arrows' presses step through a screen's controls. While image components are placed, A is the image states' key (it locks them) and does
// not steer: those framework keys never reach the runner. Does not: repeat keys (a held key
// is one press).
#pragma once

#include "game/input/input_actions.h"  // the contract

class KeyActions : public ActionSource {
public:
  void AddActions(engine::Runtime& runtime, InputActions& actions) const override;
};
