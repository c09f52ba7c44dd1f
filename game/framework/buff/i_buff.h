// IBuff: the lifecycle every buff offers.
#pragma once

namespace Vantro::Buff {

class IBuff {
public:
  virtual ~IBuff() = default;
  virtual void BuffGet() = 0;
  virtual void BuffStart() = 0;
  virtual void BuffEnd() = 0;
  virtual void BuffRemove() = 0;
  virtual void Update(float time) = 0;  // advances the buff's timer by `time` seconds
};

}  // namespace Vantro::Buff
