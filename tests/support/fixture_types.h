// Test programs register their fixture classes in the process's type registry before it is
// sealed: a test file declares
//   static const bool registered = testing_support::AddRegistration(1, [](engine::TypeRegistry& r) {...});
// Lower priorities run first (the game's own classes use 0, fixtures 1).
#pragma once

#include <functional>  // registration callbacks

#include "engine/reflect/type_registry.h"  // the registry being filled

namespace testing_support {

bool AddRegistration(int priority, std::function<void(engine::TypeRegistry&)> registration);
void RunRegistrations(engine::TypeRegistry& registry);

}  // namespace testing_support
