// fuzz_csv: any text cut by the CSV rules, and every column read as each kind. Cutting keeps
// every data line (non-empty, after the header) in order, and its columns joined by commas
// give the trimmed line back; a conversion answers or raises FormatError, a column past the
// end raises IndexOutOfRangeError.
#include <cctype>       // white space as the rules trim it
#include <cstdint>      // input bytes
#include <cstdlib>      // abort on a broken promise
#include <string>       // text, columns
#include <string_view>  // lines
#include <vector>       // lines

#include "engine/core/errors.h"   // FormatError, IndexOutOfRangeError
#include "game/data/csv_rules.h"  // under test

namespace {

std::string Trimmed(std::string_view s) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// The lines of the text as the rules count them: every line feed ends one.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

template <class Read>
void ExpectReadOrFormatError(Read read) {
  try {
    read();
  } catch (const engine::FormatError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<Csv::Row> rows = Csv::CutRows(text);
  const std::vector<std::string_view> lines = Lines(text);

  size_t next = 0;  // the next row expected
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    if (next >= rows.size() || rows[next].line != static_cast<int>(i + 1)) std::abort();  // a line lost
    std::string joined;
    for (size_t c = 0; c < rows[next].columns.size(); ++c) joined += (c ? "," : "") + rows[next].columns[c];
    if (joined != Trimmed(lines[i])) std::abort();  // columns that are not the line
    ++next;
  }
  if (next != rows.size()) std::abort();  // a row for no line

  const std::string file = "Fuzz.csv";
  for (const Csv::Row& row : rows) {
    const Csv::RowReader reader(file, row);
    for (size_t c = 0; c < row.columns.size(); ++c) {
      ExpectReadOrFormatError([&] { reader.Int(c, "int"); });
      ExpectReadOrFormatError([&] { reader.Number(c, "number"); });
      ExpectReadOrFormatError([&] { reader.Bool(c, "bool"); });
      if (reader.Text(c, "text") != row.columns[c]) std::abort();
    }
    try {
      reader.Text(row.columns.size(), "past the end");
      std::abort();
    } catch (const engine::IndexOutOfRangeError&) {
    }
  }
  return 0;
}
