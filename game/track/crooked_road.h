// CrookedRoad: the arc. The runner follows a circle of the kind's radius that starts at the
// piece's start node tangent to its forward axis, turning by up to the kind's angle (right for
// a positive angle, left otherwise). Not stretched.
#pragma once

#include "game/track/road_base.h"  // base

class CrookedRoad : public RoadBase {
public:
  void Move(float dt) override;
};
