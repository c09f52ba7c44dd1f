/*
 * Reaches the attack through AttackHolderOf, so for an owner that is gone or has no attack both
 * steps only change the buff's state.
 */
#include "game/framework/buff/add_hp_buff.h"

#include "game/framework/buff/attack_holder.h"  // the owner's attack

namespace Vantro::Buff {
namespace {
constexpr int32_t kAmount = 10;
}  // namespace

void AddHpBuff::BuffGet() {
  BuffBase::BuffGet();
  if (IAttackHolder* owner = AttackHolderOf(Owner)) owner->attack += kAmount;
}

void AddHpBuff::BuffEnd() {
  BuffBase::BuffEnd();
  if (IAttackHolder* owner = AttackHolderOf(Owner)) owner->attack -= kAmount;
}

}  // namespace Vantro::Buff
