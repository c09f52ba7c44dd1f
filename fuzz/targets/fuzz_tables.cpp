// fuzz_tables: any bytes as the level, character and piece-kind tables, both as the CSV file
// of the persistent folder and as the JSON text asset of the alternate loader. A load fills
// one record per data row (or array element) or stops with the engine's FormatError or
// IndexOutOfRangeError naming the file; nothing else escapes. The level listing read at the
// game's start never stops: it holds the file's rows, or the shipped listing's when the file
// was set aside.
#include <cstdint>     // input bytes
#include <cstdlib>     // abort on a broken promise
#include <filesystem>  // folders
#include <memory>      // the runtime
#include <string>      // file names

#include "engine/app/runtime.h"               // folders and resource store for the loaders
#include "engine/core/errors.h"               // the failures a load may raise
#include "engine/core/log.h"                  // error lines kept off the console
#include "game/data/character_data.h"         // under test
#include "game/data/csv_rules.h"              // rows expected
#include "game/data/level_data.h"             // under test
#include "game/data/road_game_object_data.h"  // under test
#include "support/scratch_folder.h"           // the folders

namespace {

std::filesystem::path Folder() { return fuzz::ScratchFolder() / "tables"; }

engine::Runtime& TheRuntime() {
  static const std::unique_ptr<engine::Runtime> runtime = [] {
    engine::RuntimeConfig config;
    config.paths.assets = Folder() / "assets";
    config.paths.streamingAssets = Folder() / "streaming";
    config.paths.persistentData = Folder() / "data";
    const std::string shipped = "level,roadName,songName,musicName\n1,road1,Song,Song\n";
    fuzz::WriteBytes(config.paths.streamingAssets / "LevelData.csv", reinterpret_cast<const uint8_t*>(shipped.data()),
                     shipped.size());
    return std::make_unique<engine::Runtime>(config);
  }();
  return *runtime;
}

// The strict CSV read of each table: ReadJsonByCSV, or for the level listing the read of a
// running game, which raises where the start sets the file aside.
template <class Table>
void ReadStrictly(Table& table) {
  table.ReadJsonByCSV();
}
template <>
void ReadStrictly(LevelData& table) {
  table.ReadListingOrRaise();
}

// Loads one table from CSV, then from JSON; a finished load holds one record per row.
template <class Table, class List>
void Load(const std::string& csvName, const uint8_t* data, size_t size, size_t csvRows, List Table::*list) {
  fuzz::WriteBytes(TheRuntime().Paths().persistentData / csvName, data, size);
  fuzz::WriteBytes(TheRuntime().Paths().assets / (std::string(Table::JsonPath) + ".json"), data, size);
  Table table;
  try {
    ReadStrictly(table);
    if ((table.*list).size() != csvRows) std::abort();
  } catch (const engine::FormatError&) {
  } catch (const engine::IndexOutOfRangeError&) {
  }
  try {
    table.ReadJson();
  } catch (const engine::FormatError&) {
  }
}

// The listing as the game reads it at its start: the file's rows, or the shipped one row.
void StartListing(size_t csvRows) {
  const std::filesystem::path data = TheRuntime().Paths().persistentData;
  LevelData table;
  table.ReadJsonByCSV();  // raises nothing
  const bool setAside = !std::filesystem::exists(data / "LevelData.csv");
  if (table.levelList.size() != (setAside ? 1 : csvRows)) std::abort();
  std::error_code ec;
  std::filesystem::remove(data / "LevelData.csv.corrupt", ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::LogCapture quiet;
  const size_t rows = Csv::CutRows(std::string(reinterpret_cast<const char*>(data), size)).size();
  Load<LevelData>("LevelData.csv", data, size, rows, &LevelData::levelList);
  StartListing(rows);
  Load<CharacterData>("CharacterData.csv", data, size, rows, &CharacterData::characterList);
  Load<RoadGameObjectData>("RoadGameObjectData.csv", data, size, rows, &RoadGameObjectData::gameObjectList);
  return 0;
}
