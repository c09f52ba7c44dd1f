/*
 * Creates dispatchers on demand, keyed by the address of the class entry, and sends its own events
 * through the one for EventManager.
 */
#include "game/framework/event/event_manager.h"

namespace Vantro::Event {

std::shared_ptr<EventDispater> EventManager::GetDispater(const engine::ClassEntry& type) {
  // For a new class operator[] inserts a null pointer, which the next line fills.
  auto& slot = _events[&type];
  if (!slot) slot = std::make_shared<EventDispater>();
  return slot;
}

void EventManager::Dispater(const engine::Value& name, const std::vector<engine::Value>& args) {
  GetDispater(engine::TypeRegistry::Main().Require(typeid(EventManager)))->Dispather(name, args);
}

}  // namespace Vantro::Event
