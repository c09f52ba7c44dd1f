#include "game/framework/buff/buff_base.h"

#include <utility>  // move

namespace Vantro::Buff {
namespace {
const BuffBase::TimeOverCallback& DoNothing() {
  static const BuffBase::TimeOverCallback nothing = [](BuffBase&) {};
  return nothing;
}
}  // namespace

BuffBase::BuffBase() : OnBuffTimeOver{DoNothing()} {}

void BuffBase::Init(std::shared_ptr<Vantro::Buff::BuffData> data, engine::Object* owner) {
  BuffData = std::move(data);
  Owner = engine::Ref<engine::Object>(owner);
}

void BuffBase::BuffGet() { State = BuffState::BuffGet; }
void BuffBase::BuffStart() { State = BuffState::BuffUse; }
void BuffBase::BuffEnd() { State = BuffState::BuffEnd; }
void BuffBase::BuffRemove() { State = BuffState::BuffRemove; }

void BuffBase::Update(float time) {
  BuffTime += time;
  if (!BuffData || BuffTime < BuffData->ContinueTime) return;
  // The manager's removal may drop the last owning reference; keep this buff alive to the end.
  const auto self = weak_from_this().lock();
  const auto callbacks = OnBuffTimeOver;  // a callback may change the list
  for (const auto& callback : callbacks)
    if (callback) callback(*this);
  BuffTime = 0.0f;
  BuffEnd();
}

}  // namespace Vantro::Buff
