#include "game/data/cube_data.h"

#include "game/data/current_level.h"  // the level's file names
#include "game/data/table_loading.h"  // CSV and JSON loading

void CubeData::ReadJsonByCSV() {
  CubeList.clear();
  const auto row = CurrentLevelRow();
  TableLoading::AppendCsv<CubeInfo>(CubeList, row->songName + ".csv");
}

void CubeData::ReadJson() { TableLoading::ReplaceFromJson<CubeInfo>(CubeList, "Data/" + CurrentLevelRow()->songName); }
