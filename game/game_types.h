// The game's catalogue: every class the frameworks find at run time, registered once before
// the first scene loads, in the fixed order that the registries rely on.
#pragma once

#include "engine/reflect/type_registry.h"  // the catalogue being filled

// Registers every game class; the caller seals the registry afterwards.
void RegisterGameTypes(engine::TypeRegistry& registry);
