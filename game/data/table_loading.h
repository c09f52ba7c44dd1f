// The two ways a level table fills its list: from its CSV file (the game's path) and from a
// JSON text asset of the resource store under "Data/" (the alternate loader). Shared by the
// five table classes.
#pragma once

#include <cstdint>     // integer fields
#include <functional>  // record readers
#include <memory>      // records
#include <optional>    // a missing JSON table
#include <string>      // names
#include <vector>      // lists

#include <nlohmann/json.hpp>  // the alternate JSON tables

#include "game/data/csv_rules.h"    // rows and columns
#include "game/data/table_files.h"  // finding the file

namespace TableLoading {

// Appends one record per data row of `text` (the table `fileName`; of the file found by that
// name for AppendCsv), in file order. A row that does not convert ends the load with its
// error; the records appended before it stay.
template <class Info>
void AppendCsvText(std::vector<std::shared_ptr<Info>>& list, const std::string& fileName, const std::string& text,
                   const std::function<Info(const Csv::RowReader&)>& read) {
  for (const Csv::Row& row : Csv::CutRows(text)) {
    auto info = std::make_shared<Info>(read(Csv::RowReader(fileName, row)));
    info->origin = {fileName, row.line};
    list.push_back(std::move(info));
  }
}
template <class Info>
void AppendCsv(std::vector<std::shared_ptr<Info>>& list, const std::string& fileName,
               const std::function<Info(const Csv::RowReader&)>& read) {
  AppendCsvText(list, fileName, TableFiles::ReadTable(fileName), read);
}

// The JSON array of the text asset at `path`, or none when the store has no such asset.
// Text that is not an array of objects raises FormatError naming the asset.
std::optional<nlohmann::json> JsonTable(const std::string& path);

// Replaces `list` with the records of the JSON table at `path`, when it exists.
template <class Info>
void ReplaceFromJson(std::vector<std::shared_ptr<Info>>& list, const std::string& path,
                     const std::function<Info(const nlohmann::json&, const std::string&)>& read) {
  auto table = JsonTable(path);
  if (!table) return;
  std::vector<std::shared_ptr<Info>> records;
  for (std::size_t i = 0; i < table->size(); ++i) {
    const std::string at = path + "[" + std::to_string(i) + "]";
    auto info = std::make_shared<Info>(read((*table)[i], at));
    info->origin = {at, 0};
    records.push_back(std::move(info));
  }
  list = std::move(records);
}

// Field readers for the JSON tables: a missing key keeps the default; a value of the wrong
// kind raises FormatError naming the record and key.
void JsonField(const nlohmann::json& obj, const char* key, const std::string& at, int32_t& out);
void JsonField(const nlohmann::json& obj, const char* key, const std::string& at, float& out);
void JsonField(const nlohmann::json& obj, const char* key, const std::string& at, bool& out);
void JsonField(const nlohmann::json& obj, const char* key, const std::string& at, std::string& out);

}  // namespace TableLoading
