/*
 * Loads the track pieces of the current level, looking up the file name on each call: roadName
 * "road1" gives "road1.csv" or "Data/road1".
 */
#include "game/data/road_data.h"

#include "game/data/current_level.h"  // the level's file names
#include "game/data/table_loading.h"  // CSV and JSON loading

namespace {
RoadInfo RoadFromRow(const Csv::RowReader& r) {
  RoadInfo i;
  i.index = r.Int(0, "index");
  i.time = r.Number(1, "time");
  i.type = r.Text(2, "type");
  i.length = r.Text(3, "length");
  i.color = r.Int(4, "color");
  i.speedup = r.Bool(5, "speedup");
  i.lasttime = r.Number(6, "lasttime");
  return i;
}
RoadInfo RoadFromJson(const nlohmann::json& o, const std::string& at) {
  RoadInfo i;
  TableLoading::JsonField(o, "index", at, i.index);
  TableLoading::JsonField(o, "time", at, i.time);
  TableLoading::JsonField(o, "type", at, i.type);
  TableLoading::JsonField(o, "length", at, i.length);
  TableLoading::JsonField(o, "color", at, i.color);
  TableLoading::JsonField(o, "speedup", at, i.speedup);
  TableLoading::JsonField(o, "lasttime", at, i.lasttime);
  return i;
}
}  // namespace

// The inherited Init is empty, so roadList holds nothing until a reader is called.
void RoadData::ReadJsonByCSV() {
  // AppendCsv only adds, so without this the previous level's pieces would stay ahead of the new
  // ones.
  roadList.clear();
  const auto row = CurrentLevelRow();
  TableLoading::AppendCsv<RoadInfo>(roadList, row->roadName + ".csv", RoadFromRow);
}

// CurrentLevelRow runs before the loader is entered, so a bad level number here leaves roadList as
// it was.
void RoadData::ReadJson() { TableLoading::ReplaceFromJson<RoadInfo>(roadList, "Data/" + CurrentLevelRow()->roadName, RoadFromJson); }
