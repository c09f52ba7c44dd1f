#include "game/framework/event/event_dispater.h"

#include "engine/core/errors.h"  // ArgumentNullError, InvalidOperationError
#include "engine/core/log.h"     // skipped subscribers

namespace Vantro::Event {
namespace {
void RequireName(const engine::Value& name) {
  if (name.IsNone()) throw engine::ArgumentNullError("event name is missing");
}
}  // namespace

std::unordered_map<engine::Value, EventDispater::Entry>& EventDispater::dic() {
  static std::unordered_map<engine::Value, Entry> table;
  return table;
}

void EventDispater::AddListen(const engine::Value& name, MethodData data) {
  RequireName(name);
  Entry& e = dic()[name];
  e.list.push_back(std::move(data));
  ++e.version;
}

void EventDispater::Dispather(const engine::Value& name, const std::vector<engine::Value>& args) {
  RequireName(name);
  auto it = dic().find(name);
  if (it == dic().end()) return;
  Entry& entry = it->second;  // unordered_map references stay valid while other names are added
  const unsigned version = entry.version;
  for (std::size_t i = 0; i < entry.list.size(); ++i) {
    if (entry.version != version)
      throw engine::InvalidOperationError("subscriptions of event \"" + name.ToString() + "\" changed during dispatch");
    const MethodData data = entry.list[i];
    engine::Object* target = data.Obj.Get();
    if (!target) {
      engine::Log::Info("event \"" + name.ToString() + "\": skipped a destroyed subscriber of " +
                        (data.Type ? data.Type->fullName : std::string("?")));
      continue;
    }
    data.MethodInfo->invoke(target, args);
  }
  if (entry.version != version)
    throw engine::InvalidOperationError("subscriptions of event \"" + name.ToString() + "\" changed during dispatch");
}

}  // namespace Vantro::Event
