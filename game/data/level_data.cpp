/*
 * Turns the level listing into LevelInfo records, with one converter for CSV rows and one for JSON
 * objects that the loading templates call once per record.
 */
#include "game/data/level_data.h"

#include "game/data/table_loading.h"  // CSV and JSON loading

namespace {
LevelInfo LevelFromRow(const Csv::RowReader& r) {
  LevelInfo i;
  i.level = r.Int(0, "level");
  i.roadName = r.Text(1, "roadName");
  i.songName = r.Text(2, "songName");
  i.musicName = r.Text(3, "musicName");
  return i;
}
LevelInfo LevelFromJson(const nlohmann::json& o, const std::string& at) {
  LevelInfo i;
  TableLoading::JsonField(o, "level", at, i.level);
  TableLoading::JsonField(o, "roadName", at, i.roadName);
  TableLoading::JsonField(o, "songName", at, i.songName);
  TableLoading::JsonField(o, "musicName", at, i.musicName);
  return i;
}
}  // namespace

// Adds to what levelList already holds: with three rows in the file, a second call would leave six
// records.
void LevelData::ReadJsonByCSV() { TableLoading::AppendCsv<LevelInfo>(levelList, "LevelData.csv", LevelFromRow); }
void LevelData::ReadJson() { TableLoading::ReplaceFromJson<LevelInfo>(levelList, JsonPath, LevelFromJson); }
