// DownhillRoad: the dip. The runner's root goes straight from start to end while its model
// follows the lower part of a circle round the Center node's height, pitching nose down and
// then nose up. Not stretched; hands its curve on at exit.
#pragma once

#include <memory>  // the flight curve

#include "game/track/road_base.h"  // base

namespace engine {
class AnimCurve;
}

class DownhillRoad : public RoadBase {
public:
  engine::Node* Center = nullptr;            // only its world height is used
  std::shared_ptr<engine::AnimCurve> curve;  // handed to a following flight

  void Move(float dt) override;
  void Exit() override;
};
