#include "game/framework/event/game_base.h"

#include "game/framework/event/event_manager.h"  // dispatchers

void GameBase::OnCreate() {
  if (const engine::ClassEntry* type = engine::TypeRegistry::Main().ClassOf(*this))
    _eventListener.EventRegister(this, *type);
}

void GameBase::Dispatch(const engine::Value& name, const std::vector<engine::Value>& args) {
  const engine::ClassEntry* type = engine::TypeRegistry::Main().ClassOf(*this);
  if (!type) type = &engine::TypeRegistry::Main().Require(typeid(GameBase));
  Vantro::Event::EventManager::ins()->GetDispater(*type)->Dispather(name, args);
}
