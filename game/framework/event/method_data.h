// MethodData: one subscription of the event bus — the instance, its run-time class and the
// handler. The instance is held through a liveness handle so that a destroyed subscriber is
// never called into.
#pragma once

#include "engine/core/object.h"            // Ref handle
#include "engine/reflect/type_registry.h"  // class and method entries

namespace Vantro::Event {

class MethodData {
public:
  MethodData() = default;
  MethodData(engine::Object* obj, const engine::ClassEntry* type, const engine::MethodEntry* methodInfo)
      : Obj(obj), Type(type), MethodInfo(methodInfo) {}

  engine::Ref<engine::Object> Obj;
  const engine::ClassEntry* Type = nullptr;
  const engine::MethodEntry* MethodInfo = nullptr;
  bool SkipLogged = false;  // a dispatch has already said that this subscriber is gone
};

}  // namespace Vantro::Event
