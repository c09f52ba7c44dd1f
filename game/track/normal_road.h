// NormalRoad: the straight piece, stretched along its forward axis by the row's length; the
// one kind that can carry a speed-up (marker, animation, effect, camera pose, sound) and that
// schedules the end of a speed-up 2.5 s after every exit.
#pragma once

#include <memory>  // the flight curve

#include "game/track/road_base.h"  // base

namespace engine {
class AnimCurve;
}

class NormalRoad : public RoadBase {
public:
  std::shared_ptr<engine::AnimCurve> curve;  // handed to a following flight

  void Init() override;
  void Enter() override;
  void Move(float dt) override;
  void Exit() override;

  void CheckSpeedUp();
  void CheckSpeedStop();
  void SpeedStop();

private:
  void SetMarkerGlow(float value);
};
