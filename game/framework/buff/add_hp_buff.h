// AddHpBuff: raises the owner's attack (not a health value) by 10 per acquisition and lowers it
// by 10 once at the end.
#pragma once

#include "game/framework/buff/buff_base.h"  // base

namespace Vantro::Buff {

class AddHpBuff : public BuffBase {
public:
  void BuffGet() override;
  void BuffEnd() override;
};

}  // namespace Vantro::Buff
