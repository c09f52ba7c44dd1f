// Registers the level tables in the type registry, in the order their registry reads them:
// DataBase, then CharacterData, CubeData, LevelData, RoadData, RoadGameObjectData.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterDataTypes(engine::TypeRegistry& registry);
