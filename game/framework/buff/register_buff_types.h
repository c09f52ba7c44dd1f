// Registration of the buff system's classes and enumerations.
#pragma once

#include "engine/reflect/type_registry.h"  // the catalogue being filled

// Registers the buff data, effects, manager and character shells, and the buff enumerations
// (in engine::EnumRegistry::Main(), so setting files can name their members).
void RegisterBuffTypes(engine::TypeRegistry& registry);
