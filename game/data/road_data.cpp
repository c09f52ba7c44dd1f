#include "game/data/road_data.h"

#include "game/data/current_level.h"  // the level's file names
#include "game/data/table_loading.h"  // CSV and JSON loading

void RoadData::ReadJsonByCSV() {
  roadList.clear();
  const auto row = CurrentLevelRow();
  TableLoading::AppendCsv<RoadInfo>(roadList, row->roadName + ".csv");
}

void RoadData::ReadJson() { TableLoading::ReplaceFromJson<RoadInfo>(roadList, "Data/" + CurrentLevelRow()->roadName); }
