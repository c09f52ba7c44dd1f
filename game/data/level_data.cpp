#include "game/data/level_data.h"

#include <filesystem>  // the data folder's copy
#include <optional>    // no copy there
#include <string>      // lines

#include "engine/app/runtime.h"              // the data folder
#include "engine/core/errors.h"              // a copy that cannot be read
#include "engine/core/log.h"                 // the line saying so
#include "engine/files/file_access.h"        // reading the copy
#include "engine/prefs/pref_store.h"         // setting a damaged file aside
#include "game/data/data_folder_changes.h"   // an interrupted import finished
#include "game/data/table_files.h"           // the shipped listing
#include "game/data/table_loading.h"         // CSV and JSON loading

namespace {
using LevelRows = std::vector<std::shared_ptr<LevelInfo>>;
constexpr const char* kListing = "LevelData.csv";

// The rows of the data folder's copy, none when there is no copy; raises what makes a copy
// unusable.
std::optional<LevelRows> DataFolderRows(const std::filesystem::path& file) {
  const std::optional<std::string> text = engine::ReadWholeFile(file);
  if (!text) return std::nullopt;
  LevelRows rows;
  TableLoading::AppendCsvText<LevelInfo>(rows, kListing, *text);
  if (rows.empty()) throw engine::FormatError(std::string(kListing) + " lists no level");
  return rows;
}
}  // namespace

void LevelData::ReadJsonByCSV() { ReadListing(true); }
void LevelData::ReadListingOrRaise() { ReadListing(false); }

void LevelData::ReadListing(bool setAsideDamaged) {
  const std::filesystem::path folder = engine::Runtime::Current().Paths().persistentData;
  for (const std::string& problem : DataFolderChanges::FinishCommitted(folder))
    engine::Log::Error("an import that was stopped could not be finished: " + problem);
  const std::filesystem::path file = folder / kListing;
  try {
    if (std::optional<LevelRows> rows = DataFolderRows(file)) {
      levelList.insert(levelList.end(), rows->begin(), rows->end());
      return;
    }
  } catch (const engine::Error& e) {
    if (!setAsideDamaged) throw;
    std::string where = "left it there";
    if (!dynamic_cast<const engine::IOError*>(&e)) {
      try {
        where = "moved it to " + engine::PrefStore::MoveAside(file, ".corrupt").string();
      } catch (const engine::IOError& moving) {
        where = std::string("could not move it aside (") + moving.what() + ")";
      }
    }
    engine::Log::Error("the level listing " + file.string() + " cannot be read (" + e.what() + "): " + where +
                       "; the game starts on its shipped levels");
  }
  TableLoading::AppendCsvText<LevelInfo>(levelList, kListing, TableFiles::ReadShippedTable(kListing));
}

void LevelData::ReadJson() { TableLoading::ReplaceFromJson<LevelInfo>(levelList, JsonPath); }
