// RoadGameObjectData: the kinds of track piece, keyed by type.
#pragma once

#include <memory>  // records
#include <string>  // kind names
#include <vector>  // the list

#include "game/data/data_base.h"      // table base
#include "game/data/table_records.h"  // RoadGameObjectInfo

class RoadGameObjectData : public DataBase {
public:
  // Appends the rows of "RoadGameObjectData.csv" (the table is read once, at start-up).
  void ReadJsonByCSV();
  // Replaces the list with the JSON table "Data/RoadGameObjectData" of the resource store, when it exists.
  void ReadJson();
  void Init() override { ReadJsonByCSV(); }

  // The first kind whose type equals `type` exactly; none when no row has it.
  std::shared_ptr<RoadGameObjectInfo> GetInfo(const std::string& type) const;
  // The template name of GetInfo(type); the kind must exist (KeyNotFoundError otherwise).
  std::string GetObjName(const std::string& type) const;

  static inline const char* JsonPath = "Data/RoadGameObjectData";

  std::vector<std::shared_ptr<RoadGameObjectInfo>> gameObjectList;
};
