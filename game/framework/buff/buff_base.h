// BuffBase: the base of every effect class — the definition it was made from, its owner, its
// layer count and its timer. When the timer reaches the definition's ContinueTime the buff runs
// OnBuffTimeOver (the manager's removal among it), resets the timer and ends. A buff without a
// definition never runs out.
#pragma once

#include <cstdint>     // layer count
#include <functional>  // time-over callbacks
#include <memory>      // shared definition
#include <vector>      // callback list

#include "engine/core/object.h"              // base, owner handle
#include "game/framework/buff/buff_data.h"   // the definition
#include "game/framework/buff/buff_enums.h"  // states
#include "game/framework/buff/i_buff.h"      // interface

namespace Vantro::Buff {

class BuffBase : public engine::Object, public IBuff {
public:
  using TimeOverCallback = std::function<void(BuffBase&)>;

  BuffBase();

  std::shared_ptr<Vantro::Buff::BuffData> BuffData;
  BuffState State{};  // 0 until the first lifecycle step
  int32_t BuffOverlayNum = 0;
  // The owning character; answers null once it is destroyed.
  engine::Ref<engine::Object> Owner;
  float BuffTime = 0.0f;  // seconds run so far
  // Run in order when the time is up; starts with one shared do-nothing callback.
  std::vector<TimeOverCallback> OnBuffTimeOver;

  // Stores the definition and the owner (an owner not held in a shared_ptr counts as none).
  virtual void Init(std::shared_ptr<Vantro::Buff::BuffData> data, engine::Object* owner);
  void BuffGet() override;
  void BuffStart() override;
  void BuffEnd() override;
  void BuffRemove() override;
  void Update(float time) override;
};

}  // namespace Vantro::Buff
