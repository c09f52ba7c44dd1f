// LevelData: the levels, one row each; row L (from 1) describes level L.
#pragma once

#include <memory>  // records
#include <vector>  // the list

#include "game/data/data_base.h"      // table base
#include "game/data/table_records.h"  // LevelInfo

class LevelData : public DataBase {
public:
  // Appends the rows of "LevelData.csv" (the table is read once, at start-up).
  void ReadJsonByCSV();
  // Replaces the list with the JSON table "Data/LevelData" of the resource store, when it exists.
  void ReadJson();
  void Init() override { ReadJsonByCSV(); }

  static inline const char* JsonPath = "Data/LevelData";

  std::vector<std::shared_ptr<LevelInfo>> levelList;
};
