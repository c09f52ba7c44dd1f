// A level table's columns, described once for each record (table_records.h): each column's
// name, the field of the record it fills and whether the CSV file has it (one table's JSON form
// has a field its CSV file lacks). Both readers walk the description — the CSV reader takes the
// CSV columns in order, the JSON reader every column by name — and the content writers write
// the header and the records' lines from it, so a column is named and placed in one place.
//
// Does: the description's type, reading a record from a CSV row or a JSON object, writing a
// record as a CSV line. Does not: find, read or write files (table_loading.h, table_files.h).
#pragma once

#include <cstdint>  // integer fields
#include <cstdio>   // number text
#include <span>     // the columns
#include <string>   // text fields, lines
#include <variant>  // the field's type

#include <nlohmann/json.hpp>  // the JSON tables

#include "game/data/csv_rules.h"  // CSV rows

// One column of the record Info: its name in the file's header (the key of a JSON record), the
// field it fills and how a writer writes a number column (`decimals`: at most that many places).
template <class Info>
struct TableColumn {
  using Field = std::variant<int32_t Info::*, float Info::*, bool Info::*, std::string Info::*>;
  const char* name;
  Field field;
  int decimals = 0;
  bool inCsv = true;  // false: the JSON form only
};

// The columns of each record, in the record's order; specialised beside each record
// (table_records.h) as `static constexpr TableColumn<Info> list[]`.
template <class Info>
struct TableColumns;

// A number as the tables write it: at most `decimals` places, trailing zeros dropped ("-0" is "0").
inline std::string TableNumber(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

namespace TableLoading {

// Field readers for the JSON tables: a missing key keeps the default; a value of the wrong
// kind raises FormatError naming the record and key.
void JsonField(const nlohmann::json& obj, const char* key, const std::string& at, int32_t& out);
void JsonField(const nlohmann::json& obj, const char* key, const std::string& at, float& out);
void JsonField(const nlohmann::json& obj, const char* key, const std::string& at, bool& out);
void JsonField(const nlohmann::json& obj, const char* key, const std::string& at, std::string& out);

// The record of one CSV row: the CSV columns in order; a column that does not convert raises
// its error naming the file, line and column.
template <class Info>
Info RecordFromCsv(const Csv::RowReader& r) {
  Info info;
  std::size_t column = 0;
  for (const TableColumn<Info>& c : TableColumns<Info>::list) {
    if (!c.inCsv) continue;
    std::visit(
        [&](auto field) {
          auto& out = info.*field;
          using T = std::decay_t<decltype(out)>;
          if constexpr (std::is_same_v<T, int32_t>) out = r.Int(column, c.name);
          else if constexpr (std::is_same_v<T, float>) out = r.Number(column, c.name);
          else if constexpr (std::is_same_v<T, bool>) out = r.Bool(column, c.name);
          else out = r.Text(column, c.name);
        },
        c.field);
    ++column;
  }
  return info;
}

// The record of one JSON object `at` names ("Data/road1[3]"): every column by its name.
template <class Info>
Info RecordFromJson(const nlohmann::json& o, const std::string& at) {
  Info info;
  for (const TableColumn<Info>& c : TableColumns<Info>::list)
    std::visit([&](auto field) { JsonField(o, c.name, at, info.*field); }, c.field);
  return info;
}

// The CSV header line (with its line break): the CSV columns' names.
template <class Info>
std::string CsvHeader() {
  std::string line;
  for (const TableColumn<Info>& c : TableColumns<Info>::list)
    if (c.inCsv) line += (line.empty() ? "" : ",") + std::string(c.name);
  return line + "\n";
}

// The CSV line of a record (with its line break): integers whole, numbers by their column's
// decimals, booleans "True"/"False", texts as they are.
template <class Info>
std::string CsvLine(const Info& info) {
  std::string line;
  bool first = true;
  for (const TableColumn<Info>& c : TableColumns<Info>::list) {
    if (!c.inCsv) continue;
    if (!first) line += ",";
    first = false;
    std::visit(
        [&](auto field) {
          const auto& v = info.*field;
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int32_t>) line += std::to_string(v);
          else if constexpr (std::is_same_v<T, float>) line += TableNumber(v, c.decimals);
          else if constexpr (std::is_same_v<T, bool>) line += v ? "True" : "False";
          else line += v;
        },
        c.field);
  }
  return line + "\n";
}

}  // namespace TableLoading
