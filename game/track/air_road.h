// AirRoad: the flight. The runner rises along ten times the flight curve handed over by the
// last straight, dip or ramp piece it left, its model turns one forward somersault, and at the
// end it lands on the piece's end node. The piece always sits at height 0.
#pragma once

#include "game/track/road_base.h"  // base

class AirRoad : public RoadBase {
public:
  void Init() override;
  void Enter() override;
  void Move(float dt) override;
  void Exit() override;
  void FlyEnd();
};
