/*
 * Turns the text of a table into rows of text columns, then converts single columns on request.
 * CutRows splits without judging the content; RowReader checks a column only when asked for it, so
 * a short row or a bad value raises its error at the read that needs it. Int, Number, Bool and
 * Text share Column for the range check, and the converting ones share Fail, which puts file, line
 * and column into the message.
 */
#include "game/data/csv_rules.h"

#include <cctype>  // white space, letter case

#include "engine/core/errors.h"        // failures raised to the loader's caller
#include "engine/core/number_parse.h"  // integer and number columns

namespace Csv {
namespace {

// The cast matters: std::isspace is undefined for negative values other than EOF, which a plain
// char can hold for bytes above 127.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  // Both must end together, so "tru" and "truee" fail against "true".
  return i == a.size() && !b[i];
}

}  // namespace

std::vector<Row> CutRows(const std::string& text) {
  std::vector<Row> rows;
  std::size_t start = 0;
  int line = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Skipped lines are counted too, so that the line in an error matches the file as an editor
    // shows it.
    ++line;
    const std::string raw = text.substr(start, end - start);
    if (line > 1 && !raw.empty()) {
      Row row;
      row.line = line;
      // Trimming also drops the carriage return of a line that ends in CR LF.
      const std::string trimmed = Trim(raw);
      std::size_t from = 0;
      while (true) {
        std::size_t comma = trimmed.find(',', from);
        // "a,,b," gives four columns: "a", "", "b" and "".
        row.columns.push_back(trimmed.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
      rows.push_back(std::move(row));
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return rows;
}

void RowReader::Fail(std::size_t column, const char* field, const std::string& why) const {
  throw engine::FormatError(file_ + ":" + std::to_string(row_.line) + ": column " + std::to_string(column) + " (" +
                            field + "): " + why);
}

const std::string& RowReader::Column(std::size_t column, const char* field) const {
  if (column >= row_.columns.size())
    throw engine::IndexOutOfRangeError(file_ + ":" + std::to_string(row_.line) + ": column " + std::to_string(column) +
                                       " (" + field + ") is missing: the line has " +
                                       std::to_string(row_.columns.size()) + " column(s)");
  return row_.columns[column];
}

int32_t RowReader::Int(std::size_t column, const char* field) const {
  const std::string& text = Column(column, field);
  try {
    // Overflow is caught ahead of the general Error to get its own wording; Fail does not return,
    // so neither handler has to yield a value.
    return engine::ParseInt32(text);
  } catch (const engine::OverflowError&) {
    Fail(column, field, "\"" + text + "\" is too large for a whole number");
  } catch (const engine::Error&) {
    Fail(column, field, "\"" + text + "\" is not a whole number");
  }
}

float RowReader::Number(std::size_t column, const char* field) const {
  const std::string& text = Column(column, field);
  try {
    return engine::ParseFloat(text);
  } catch (const engine::OverflowError&) {
    Fail(column, field, "\"" + text + "\" is too large for a number");
  } catch (const engine::Error&) {
    Fail(column, field, "\"" + text + "\" is not a number");
  }
}

bool RowReader::Bool(std::size_t column, const char* field) const {
  const std::string& text = Column(column, field);
  const std::string t = Trim(text);
  if (EqualsIgnoringCase(t, "true")) return true;
  if (EqualsIgnoringCase(t, "false")) return false;
  Fail(column, field, "\"" + text + "\" is not True or False");
}

std::string RowReader::Text(std::size_t column, const char* field) const { return Column(column, field); }

}  // namespace Csv
