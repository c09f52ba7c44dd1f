// RoadData: the current level's track pieces, in table order.
#pragma once

#include <memory>  // records
#include <vector>  // the list

#include "game/data/data_base.h"      // table base
#include "game/data/table_records.h"  // RoadInfo

class RoadData : public DataBase {
public:
  // Empties the list, then appends the rows of the current level's file (named by its level
  // row). A level number outside the level table raises IndexOutOfRangeError after emptying.
  void ReadJsonByCSV();
  // Replaces the list with the JSON table "Data/" + the current level's file name, when it exists.
  void ReadJson();

  std::vector<std::shared_ptr<RoadInfo>> roadList;
};
