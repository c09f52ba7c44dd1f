/*
 * Loads the kinds of track piece and answers lookups by type. Both lookups share one linear scan:
 * GetInfo answers null for an unknown type, and GetObjName turns that null into an error. They see
 * only what a reader has loaded so far.
 */
#include "game/data/road_game_object_data.h"

#include "engine/core/errors.h"       // a kind that no row has
#include "game/data/table_loading.h"  // CSV and JSON loading

namespace {
RoadGameObjectInfo RoadGameObjectFromRow(const Csv::RowReader& r) {
  RoadGameObjectInfo i;
  i.type = r.Text(0, "type");
  i.gameobjectname = r.Text(1, "gameobjectname");
  i.curvetype = r.Int(2, "curvetype");
  i.radius = r.Number(3, "radius");
  i.euler = r.Number(4, "euler");
  return i;
}
RoadGameObjectInfo RoadGameObjectFromJson(const nlohmann::json& o, const std::string& at) {
  RoadGameObjectInfo i;
  TableLoading::JsonField(o, "type", at, i.type);
  TableLoading::JsonField(o, "gameobjectname", at, i.gameobjectname);
  TableLoading::JsonField(o, "curvetype", at, i.curvetype);
  TableLoading::JsonField(o, "radius", at, i.radius);
  TableLoading::JsonField(o, "euler", at, i.euler);
  return i;
}
}  // namespace

void RoadGameObjectData::ReadJsonByCSV() {
  TableLoading::AppendCsv<RoadGameObjectInfo>(gameObjectList, "RoadGameObjectData.csv", RoadGameObjectFromRow);
}
void RoadGameObjectData::ReadJson() { TableLoading::ReplaceFromJson<RoadGameObjectInfo>(gameObjectList, JsonPath, RoadGameObjectFromJson); }

// Matching is case-sensitive and in load order, so when two rows carry the same type the later one
// is not returned.
std::shared_ptr<RoadGameObjectInfo> RoadGameObjectData::GetInfo(const std::string& type) const {
  for (const auto& info : gameObjectList)
    if (info->type == type) return info;
  return nullptr;
}

std::string RoadGameObjectData::GetObjName(const std::string& type) const {
  auto info = GetInfo(type);
  // Throws instead of giving an empty name; a caller that only wants to test for a type should use
  // GetInfo.
  if (!info) throw engine::KeyNotFoundError("no piece kind \"" + type + "\" in RoadGameObjectData.csv");
  return info->gameobjectname;
}
