// UpwardRoad: the ramp. The runner goes straight from start to end (which lies higher) while
// its model tilts to the kind's angle over half a second and the speed-up animation and camera
// pose come on. Not stretched; hands its curve on at exit, so the flight that must follow it
// rises from the ramp's top.
#pragma once

#include <memory>  // the flight curve

#include "game/track/road_base.h"  // base

namespace engine {
class AnimCurve;
}

class UpwardRoad : public RoadBase {
public:
  std::shared_ptr<engine::AnimCurve> curve;

  void Enter() override;
  void Move(float dt) override;
  void Exit() override;
};
