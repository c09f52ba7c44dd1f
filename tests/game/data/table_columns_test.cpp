// Each level table's one description of its columns: the CSV reader and the JSON reader fill the
// same fields from it, a column of the JSON form only stays out of the CSV file, and a record
// written as a CSV line reads back as it was.
#include <string>  // lines

#include <gtest/gtest.h>      // tests
#include <nlohmann/json.hpp>  // JSON records

#include "game/data/csv_rules.h"      // CSV rows
#include "game/data/table_records.h"  // under test: the records' columns

namespace table_columns_test {

// The record of the table file `header` + `line`, read by its CSV reader.
template <class Info>
Info FromCsv(const std::string& line) {
  const auto rows = Csv::CutRows(TableLoading::CsvHeader<Info>() + line);
  EXPECT_EQ(rows.size(), 1u);
  return TableLoading::RecordFromCsv<Info>(Csv::RowReader("table.csv", rows.front()));
}

template <class Info>
Info FromJson(const std::string& object) {
  return TableLoading::RecordFromJson<Info>(nlohmann::json::parse(object), "Data/table[0]");
}

// A line read by the CSV reader, a record of the same values read by the JSON reader: both
// write back the line they came from.
template <class Info>
void ExpectBothReadersAgree(const std::string& line, const std::string& object) {
  SCOPED_TRACE(line);
  EXPECT_EQ(TableLoading::CsvLine(FromCsv<Info>(line)), line + "\n");
  EXPECT_EQ(TableLoading::CsvLine(FromJson<Info>(object)), line + "\n");
}

TEST(TableColumns, TheCsvAndTheJsonReaderOfEachTableFillTheSameFields) {
  ExpectBothReadersAgree<LevelInfo>(
      "4,Own road,Own,Own Song", R"({"level": 4, "roadName": "Own road", "songName": "Own", "musicName": "Own Song"})");
  ExpectBothReadersAgree<RoadInfo>("3,1250,arcLeft,1,2,True,1571",
                                   R"({"index": 3, "time": 1250, "type": "arcLeft", "length": "1", "color": 2,
                                       "speedup": true, "lasttime": 1571})");
  ExpectBothReadersAgree<CubeInfo>("7,3612.5,-1.25,diamond",
                                   R"({"index": 7, "time": 3612.5, "location": -1.25, "type": "diamond"})");
  ExpectBothReadersAgree<RoadGameObjectInfo>(
      "bendLeft,BendLeft,1,20,-45",
      R"({"type": "bendLeft", "gameobjectname": "BendLeft", "curvetype": 1, "radius": 20, "euler": -45})");
  ExpectBothReadersAgree<CharacterInfo>("1,Skater,3", R"({"id": 1, "name": "Skater", "hp": 3})");
}

TEST(TableColumns, AColumnOfTheJsonFormOnlyIsReadFromJsonAndNeitherReadNorWrittenInCsv) {
  EXPECT_EQ(TableLoading::CsvHeader<CharacterInfo>(), "id,name,hp\n");
  EXPECT_EQ(FromJson<CharacterInfo>(R"({"id": 2, "speed": 4.5, "name": "Fast", "hp": 1})").speed, 4.5f);
  const CharacterInfo fromCsv = FromCsv<CharacterInfo>("2,Fast,1");
  EXPECT_EQ(fromCsv.name, "Fast");
  EXPECT_EQ(fromCsv.hp, 1);
  EXPECT_EQ(fromCsv.speed, 0.0f);
}

TEST(TableColumns, TheHeadersAreTheShippedTables) {
  EXPECT_EQ(TableLoading::CsvHeader<LevelInfo>(), "level,roadName,songName,musicName\n");
  EXPECT_EQ(TableLoading::CsvHeader<RoadInfo>(), "index,time,type,length,color,speedup,lasttime\n");
  EXPECT_EQ(TableLoading::CsvHeader<CubeInfo>(), "index,time,location,type\n");
  EXPECT_EQ(TableLoading::CsvHeader<RoadGameObjectInfo>(), "type,gameobjectname,curvetype,radius,euler\n");
}

}  // namespace table_columns_test
