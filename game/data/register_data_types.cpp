/*
 * Describes the level table classes to the type registry, which is how GameDataManager::Init finds
 * them through their DataBase ancestor and creates them.
 */
#include "game/data/register_data_types.h"

#include "engine/reflect/class_builder.h"     // registration
#include "game/data/character_data.h"         // the tables
#include "game/data/cube_data.h"
#include "game/data/level_data.h"
#include "game/data/road_data.h"
#include "game/data/road_game_object_data.h"

void RegisterDataTypes(engine::TypeRegistry& r) {
  using engine::RegisterClass;
  RegisterClass<DataBase>(r, "DataBase").Method("Init", &DataBase::Init);
  // The registered name must match the simple class name of the type, since GameDataManager::Get
  // searches by that name.
  RegisterClass<CharacterData>(r, "CharacterData").Base<DataBase>().Factory();
  RegisterClass<CubeData>(r, "CubeData").Base<DataBase>().Factory();
  RegisterClass<LevelData>(r, "LevelData").Base<DataBase>().Factory();
  RegisterClass<RoadData>(r, "RoadData").Base<DataBase>().Factory();
  RegisterClass<RoadGameObjectData>(r, "RoadGameObjectData").Base<DataBase>().Factory();
}
