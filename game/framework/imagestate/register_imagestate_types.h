// Registers the image state frameworks' classes, records and enumerations.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterImageStateTypes(engine::TypeRegistry& registry);
