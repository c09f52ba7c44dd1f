// fuzz_tables: any bytes as the level, character and piece-kind tables, both as the CSV file
// of the persistent folder and as the JSON text asset of the alternate loader. A load fills
// one record per data row (or array element) or stops with the engine's FormatError or
// IndexOutOfRangeError naming the file; nothing else escapes.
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
    return std::make_unique<engine::Runtime>(config);
  }();
  return *runtime;
}

// Loads one table from CSV, then from JSON; a finished load holds one record per row.
template <class Table, class List>
void Load(const std::string& csvName, const uint8_t* data, size_t size, size_t csvRows, List Table::*list) {
  fuzz::WriteBytes(TheRuntime().Paths().persistentData / csvName, data, size);
  fuzz::WriteBytes(TheRuntime().Paths().assets / (std::string(Table::JsonPath) + ".json"), data, size);
  Table table;
  try {
    table.ReadJsonByCSV();
    if ((table.*list).size() != csvRows) std::abort();
  } catch (const engine::FormatError&) {
  } catch (const engine::IndexOutOfRangeError&) {
  }
  try {
    table.ReadJson();
  } catch (const engine::FormatError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::LogCapture quiet;
  const size_t rows = Csv::CutRows(std::string(reinterpret_cast<const char*>(data), size)).size();
  Load<LevelData>("LevelData.csv", data, size, rows, &LevelData::levelList);
  Load<CharacterData>("CharacterData.csv", data, size, rows, &CharacterData::characterList);
  Load<RoadGameObjectData>("RoadGameObjectData.csv", data, size, rows, &RoadGameObjectData::gameObjectList);
  return 0;
}
