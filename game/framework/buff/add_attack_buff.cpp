/*
 * Tallies its acquisitions in num so that the end can subtract the same sum: three acquisitions
 * add 3, then BuffEnd takes off 3.
 */
#include "game/framework/buff/add_attack_buff.h"

#include "game/framework/buff/attack_holder.h"  // the owner's attack

namespace Vantro::Buff {

void AddAttackBuff::BuffGet() {
  BuffBase::BuffGet();
  num += 1;
  if (IAttackHolder* owner = AttackHolderOf(Owner)) owner->attack += 1;
}

void AddAttackBuff::BuffEnd() {
  BuffBase::BuffEnd();
  if (IAttackHolder* owner = AttackHolderOf(Owner)) owner->attack -= num;
}

}  // namespace Vantro::Buff
