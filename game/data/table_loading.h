// The two ways a level table fills its list: from its CSV file (the game's path) and from a
// JSON text asset of the resource store under "Data/" (the alternate loader), each record read
// by its columns' one description (table_columns.h). Shared by the five table classes.
#pragma once

#include <memory>    // records
#include <optional>  // a missing JSON table
#include <string>    // names
#include <vector>    // lists

#include <nlohmann/json.hpp>  // the alternate JSON tables

#include "game/data/csv_rules.h"      // rows and columns
#include "game/data/table_columns.h"  // each record's columns
#include "game/data/table_files.h"    // finding the file

namespace TableLoading {

// Appends one record per data row of `text` (the table `fileName`; of the file found by that
// name for AppendCsv), in file order. A row that does not convert ends the load with its
// error; the records appended before it stay.
template <class Info>
void AppendCsvText(std::vector<std::shared_ptr<Info>>& list, const std::string& fileName, const std::string& text) {
  for (const Csv::Row& row : Csv::CutRows(text)) {
    auto info = std::make_shared<Info>(RecordFromCsv<Info>(Csv::RowReader(fileName, row)));
    info->origin = {fileName, row.line};
    list.push_back(std::move(info));
  }
}
template <class Info>
void AppendCsv(std::vector<std::shared_ptr<Info>>& list, const std::string& fileName) {
  AppendCsvText(list, fileName, TableFiles::ReadTable(fileName));
}

// The JSON array of the text asset at `path`, or none when the store has no such asset.
// Text that is not an array of objects raises FormatError naming the asset.
std::optional<nlohmann::json> JsonTable(const std::string& path);

// Replaces `list` with the records of the JSON table at `path`, when it exists.
template <class Info>
void ReplaceFromJson(std::vector<std::shared_ptr<Info>>& list, const std::string& path) {
  auto table = JsonTable(path);
  if (!table) return;
  std::vector<std::shared_ptr<Info>> records;
  for (std::size_t i = 0; i < table->size(); ++i) {
    const std::string at = path + "[" + std::to_string(i) + "]";
    auto info = std::make_shared<Info>(RecordFromJson<Info>((*table)[i], at));
    info->origin = {at, 0};
    records.push_back(std::move(info));
  }
  list = std::move(records);
}

}  // namespace TableLoading
