// The simple class name of a registered game class, as the type registry has it. It becomes
// node names ("DataManager"), resource paths ("Setting/DebugSetting") and preference keys.
#pragma once

#include <string>  // the name

#include "engine/reflect/type_registry.h"  // the catalogue

namespace Vantro::Singleton {

template <class T>
const std::string& SimpleClassName() {
  return engine::TypeRegistry::Main().Require(typeid(T)).name;
}

}  // namespace Vantro::Singleton
