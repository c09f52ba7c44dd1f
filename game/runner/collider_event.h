// ColliderEvent: sits on a foot of the runner and forwards the foot's trigger contacts to its
// subscribers, in subscription order; keeps the foot free of roll every frame; starts the
// foot's contact sweep afresh when the runner jumps (a reset) instead of travelling.
#pragma once

#include <functional>  // subscribers
#include <vector>      // subscriber list

#include "engine/scene/behaviour.h"  // base

namespace engine {
class Collider;
}

class ColliderEvent : public engine::Behaviour {
public:
  engine::Collider* collider = nullptr;
  std::vector<std::function<void(engine::Collider&)>> action;

  // The next contact step sweeps the foot from where it is then, not from where it was.
  void RestartSweep();

protected:
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnContactBegin(engine::Collider& other) override;
};
