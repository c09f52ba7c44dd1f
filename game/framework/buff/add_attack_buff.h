// AddAttackBuff: each acquisition raises the owner's attack by one; the end takes them all back.
#pragma once

#include <cstdint>  // acquisition count

#include "game/framework/buff/buff_base.h"  // base

namespace Vantro::Buff {

class AddAttackBuff : public BuffBase {
public:
  int32_t num = 0;  // acquisitions so far

  void BuffGet() override;
  void BuffEnd() override;
};

}  // namespace Vantro::Buff
