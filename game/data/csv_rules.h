// The common rules of the game's CSV tables: cut a text into data lines and columns, and
// convert columns into integers, numbers, booleans and texts.
//
// Lines end at every line feed and nowhere else; the first line is a header and is skipped;
// an empty line (tested before trimming) is skipped; every other line is trimmed of white
// space at both ends and cut at every comma, without quoting or escaping, columns untrimmed.
// Integers and numbers use the engine's number parsing (white space and a sign allowed);
// booleans are "True"/"False" in any case, with white space around.
//
// Does: the cutting and conversions, with failures that name the file and line ("X.csv:4:
// column 6 (lasttime): ..."). Does not: find or read files.
#pragma once

#include <cstdint>  // integer columns
#include <string>   // columns, file names
#include <utility>  // the name moved in
#include <vector>   // lines and columns

namespace Csv {

struct Row {
  int line = 0;  // 1-based line number in the file
  std::vector<std::string> columns;
};

// The data rows of a table's text, in file order.
std::vector<Row> CutRows(const std::string& text);

// Reads the columns of one row for one record; every failure names file, line and column.
// The file's name is kept as a copy (callers pass temporaries); the row must outlive the reader.
class RowReader {
public:
  RowReader(std::string file, const Row& row) : file_(std::move(file)), row_(row) {}

  int32_t Int(std::size_t column, const char* field) const;
  float Number(std::size_t column, const char* field) const;
  bool Bool(std::size_t column, const char* field) const;
  std::string Text(std::size_t column, const char* field) const;

private:
  const std::string& Column(std::size_t column, const char* field) const;
  [[noreturn]] void Fail(std::size_t column, const char* field, const std::string& why) const;

  const std::string file_;
  const Row& row_;
};

}  // namespace Csv
