// EventListener: subscribes an instance's marked public methods (own and inherited), each once
// per EventAttribute it carries, in method order.
#pragma once

#include "engine/core/object.h"            // the instance
#include "engine/reflect/type_registry.h"  // its class

namespace Vantro::Event {

class EventListener {
public:
  void EventRegister(engine::Object* instance, const engine::ClassEntry& type);
};

}  // namespace Vantro::Event
