// UIBase: the base of every screen. Init wires a screen once; Show and Hide show and hide the
// screen's own node. Screens override Show to fill their texts after the base Show.
#pragma once

#include "game/framework/event/game_base.h"  // base

class UIBase : public GameBase {
public:
  virtual void Init() {}
  virtual void Show();
  virtual void Hide();
};
