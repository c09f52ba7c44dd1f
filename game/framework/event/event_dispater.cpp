#include "game/framework/event/event_dispater.h"

#include "engine/app/runtime.h"  // the current runtime's slots
#include "engine/core/errors.h"  // ArgumentNullError
#include "engine/core/log.h"     // skipped subscribers

namespace Vantro::Event {
namespace {
void RequireName(const engine::Value& name) {
  if (name.IsNone()) throw engine::ArgumentNullError("event name is missing");
}

struct EventTable {
  std::unordered_map<engine::Value, GuardedList<MethodData>> table;
};
}  // namespace

std::unordered_map<engine::Value, GuardedList<MethodData>>& EventDispater::dic() {
  return engine::Runtime::Current().Slots().Get<EventTable>().table;
}

void EventDispater::AddListen(const engine::Value& name, MethodData data) {
  RequireName(name);
  dic()[name].Add(std::move(data));
}

void EventDispater::Dispather(const engine::Value& name, const std::vector<engine::Value>& args) {
  RequireName(name);
  auto it = dic().find(name);
  if (it == dic().end()) return;
  // unordered_map references stay valid while other names are added
  it->second.Walk("subscriptions of event \"" + name.ToString() + "\"", [&](const MethodData& data, std::size_t i) {
    engine::Object* target = data.Obj.Get();
    if (!target) {
      // Subscriptions stay for good, so say it once; later dispatches skip it quietly.
      if (data.SkipLogged) return;
      it->second.At(i).SkipLogged = true;
      engine::Log::Info("event \"" + name.ToString() + "\": skipped a destroyed subscriber of " +
                        (data.Type ? data.Type->fullName : std::string("?")));
      return;
    }
    data.MethodInfo->invoke(target, args);
  });
}

}  // namespace Vantro::Event
