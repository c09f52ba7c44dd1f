// SafeArea: on its first frame, subtracts the device's safe-area y (the height of the unsafe
// strip at the bottom, in pixels, used unchanged as a layout offset) from its node's anchored
// position. The safe area is zero on the desktop and in the browser, where nothing moves.
#pragma once

#include "engine/scene/behaviour.h"  // base

class SafeArea : public engine::Behaviour {
public:
  void CheckSafeArea();

protected:
  void OnFirstFrame() override { CheckSafeArea(); }
};
