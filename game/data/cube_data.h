// CubeData: the current level's cubes, in table order.
#pragma once

#include <memory>  // records
#include <vector>  // the list

#include "game/data/data_base.h"      // table base
#include "game/data/table_records.h"  // CubeInfo

class CubeData : public DataBase {
public:
  // Empties the list, then appends the rows of the current level's file (named by its level
  // row). A level number outside the level table raises IndexOutOfRangeError after emptying.
  void ReadJsonByCSV();
  // Replaces the list with the JSON table "Data/" + the current level's file name, when it exists.
  void ReadJson();

  std::vector<std::shared_ptr<CubeInfo>> CubeList;
};
