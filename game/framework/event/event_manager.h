// EventManager: one dispatcher per class, made on first request. The dispatchers share one
// table, so _events only records which classes have asked.
#pragma once

#include <memory>         // dispatchers
#include <unordered_map>  // per class
#include <vector>         // arguments

#include "engine/reflect/type_registry.h"         // class entries
#include "game/framework/event/event_dispater.h"  // dispatchers
#include "game/framework/singleton/singleton.h"   // single instance

namespace Vantro::Event {

class EventManager : public engine::Object, public Vantro::Singleton::Singleton<EventManager> {
public:
  std::shared_ptr<EventDispater> GetDispater(const engine::ClassEntry& type);
  // Dispatches through EventManager's own dispatcher (same table as every other).
  void Dispater(const engine::Value& name, const std::vector<engine::Value>& args);

  std::size_t DispatcherCount() const { return _events.size(); }

private:
  std::unordered_map<const engine::ClassEntry*, std::shared_ptr<EventDispater>> _events;
};

}  // namespace Vantro::Event
