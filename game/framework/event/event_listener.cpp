/*
 * Turns the attribute marks on a class's methods into subscriptions: each pairing of a method with
 * one of its marks becomes a MethodData, handed to the dispatcher kept for that class.
 */
#include "game/framework/event/event_listener.h"

#include "game/framework/event/event_attribute.h"  // the marks
#include "game/framework/event/event_manager.h"    // dispatchers per class
#include "game/framework/expand/reflection_expand.h"  // marked methods

namespace Vantro::Event {

void EventListener::EventRegister(engine::Object* instance, const engine::ClassEntry& type) {
  for (const auto& [method, attributes] : Expand::ReflectionExpand::GetAttributesDic<EventAttribute>(type)) {
    for (const auto& attribute : attributes) {
      // Built anew for each mark, because the call below moves it away.
      MethodData data(instance, &type, method);
      EventManager::ins()->GetDispater(type)->AddListen(attribute->Name, std::move(data));
    }
  }
}

}  // namespace Vantro::Event
