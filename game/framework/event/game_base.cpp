#include "game/framework/event/game_base.h"

#include "engine/core/log.h"                     // unregistered classes
#include "game/framework/event/event_manager.h"  // dispatchers

void GameBase::OnCreate() {
  const engine::TypeRegistry& registry = engine::TypeRegistry::Main();
  if (const engine::ClassEntry* type = registry.ClassOf(*this)) {
    _eventListener.EventRegister(this, *type);
    return;
  }
  // Without a class entry none of its handlers can be found: say so rather than drop them.
  engine::Log::Error("GameBase " + registry.NameForLog(typeid(*this)) +
                     " has no class entry: none of its event handlers are subscribed");
}

void GameBase::Dispatch(const engine::Value& name, const std::vector<engine::Value>& args) {
  const engine::ClassEntry* type = engine::TypeRegistry::Main().ClassOf(*this);
  if (!type) type = &engine::TypeRegistry::Main().Require(typeid(GameBase));
  Vantro::Event::EventManager::ins()->GetDispater(*type)->Dispather(name, args);
}
