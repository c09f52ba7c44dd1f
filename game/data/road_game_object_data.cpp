/*
 * Fills the list of piece kinds and looks them up by a scan from its front, so when two rows share
 * a type the later one is never returned.
 */
#include "game/data/road_game_object_data.h"

#include "engine/core/errors.h"       // a kind that no row has
#include "game/data/table_loading.h"  // CSV and JSON loading

void RoadGameObjectData::ReadJsonByCSV() {
  TableLoading::AppendCsv<RoadGameObjectInfo>(gameObjectList, "RoadGameObjectData.csv");
}
void RoadGameObjectData::ReadJson() { TableLoading::ReplaceFromJson<RoadGameObjectInfo>(gameObjectList, JsonPath); }

std::shared_ptr<RoadGameObjectInfo> RoadGameObjectData::GetInfo(const std::string& type) const {
  for (const auto& info : gameObjectList)
    if (info->type == type) return info;
  return nullptr;
}

std::string RoadGameObjectData::GetObjName(const std::string& type) const {
  auto info = GetInfo(type);
  // GetInfo's null becomes an error here, before the name is read through it.
  if (!info) throw engine::KeyNotFoundError("no piece kind \"" + type + "\" in RoadGameObjectData.csv");
  return info->gameobjectname;
}
