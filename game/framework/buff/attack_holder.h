// IAttackHolder: what the sample effects need of their owner, a character's attack value.
#pragma once

#include <cstdint>  // attack

#include "engine/core/object.h"  // owner handles

namespace Vantro::Buff {

class IAttackHolder {
public:
  virtual ~IAttackHolder() = default;
  int32_t attack = 0;
};

// The owner as an attack holder; null when it is gone or has no attack.
inline IAttackHolder* AttackHolderOf(const engine::Ref<engine::Object>& owner) {
  return dynamic_cast<IAttackHolder*>(owner.Get());
}

}  // namespace Vantro::Buff
