/*
 * Loads the cubes of the current level, taking the file name from the songName of its level row,
 * so the level must be chosen before either read.
 */
#include "game/data/cube_data.h"

#include "game/data/current_level.h"  // the level's file names
#include "game/data/table_loading.h"  // CSV and JSON loading

namespace {
CubeInfo CubeFromRow(const Csv::RowReader& r) {
  CubeInfo i;
  i.index = r.Int(0, "index");
  i.time = r.Number(1, "time");
  i.location = r.Number(2, "location");
  i.type = r.Text(3, "type");
  return i;
}
CubeInfo CubeFromJson(const nlohmann::json& o, const std::string& at) {
  CubeInfo i;
  TableLoading::JsonField(o, "index", at, i.index);
  TableLoading::JsonField(o, "time", at, i.time);
  TableLoading::JsonField(o, "location", at, i.location);
  TableLoading::JsonField(o, "type", at, i.type);
  return i;
}
}  // namespace

void CubeData::ReadJsonByCSV() {
  // AppendCsv adds to what is there; without this the previous level's cubes would stay in the
  // list.
  CubeList.clear();
  const auto row = CurrentLevelRow();
  // A songName of "abc" reads "abc.csv"; ReadJson would look for "Data/abc".
  TableLoading::AppendCsv<CubeInfo>(CubeList, row->songName + ".csv", CubeFromRow);
}

void CubeData::ReadJson() { TableLoading::ReplaceFromJson<CubeInfo>(CubeList, "Data/" + CurrentLevelRow()->songName, CubeFromJson); }
