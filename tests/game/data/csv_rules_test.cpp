// The common CSV rules: line cutting, the header, empty lines, trimming, columns, conversions.
#include <functional>  // failing reads
#include <string>      // texts
#include <vector>      // expected columns

#include <gtest/gtest.h>  // tests

#include "engine/core/errors.h"   // conversion failures
#include "game/data/csv_rules.h"  // under test

namespace {

using Columns = std::vector<std::vector<std::string>>;

// Keeps only the columns of the cut rows, so a whole table can be compared as nested lists; line
// numbers have their own test.
Columns ColumnsOf(const std::string& text) {
  Columns out;
  for (const auto& row : Csv::CutRows(text)) out.push_back(row.columns);
  return out;
}

TEST(CsvRules, CutsLinesAndColumns) {
  struct Case {
    const char* what;
    std::string text;
    Columns expected;
  };
  // Only a line with nothing at all is skipped, and that is decided before trimming: a lone
  // carriage return or a few spaces still make a row with one empty column. Trimming works on the
  // whole line, not on each column, so " a , b ,c" loses its first space but keeps those beside
  // the commas.
  const Case cases[] = {
      {"empty text", "", {}},
      {"header only", "a,b", {}},
      {"header line is skipped even with data", "1,2\n3,4", {{"3", "4"}}},
      {"trailing line feed adds nothing", "h\n1,2\n", {{"1", "2"}}},
      {"last line without line feed", "h\n1,2\n3,4", {{"1", "2"}, {"3", "4"}}},
      {"CR LF like LF", "h\r\n1,2\r\n3,4\r\n", {{"1", "2"}, {"3", "4"}}},
      {"empty line skipped", "h\n1\n\n2", {{"1"}, {"2"}}},
      {"carriage return alone is a row", "h\n\r\n1", {{""}, {"1"}}},
      {"spaces alone are a row", "h\n   \n", {{""}}},
      {"columns keep inner spaces", "h\n a , b ,c", {{"a ", " b ", "c"}}},
      {"no quoting", "h\n\"a,b\"", {{"\"a", "b\""}}},
      {"empty columns", "h\n,,", {{"", "", ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ColumnsOf(c.text), c.expected) << c.what;
}

TEST(CsvRules, RowsKnowTheirLineNumbers) {
  auto rows = Csv::CutRows("h\n\n1\n2");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].line, 3);
  EXPECT_EQ(rows[1].line, 4);
}

// Every loader makes its reader from a temporary name. The name here is longer than a string's
// inline room, so a reader that kept a reference to it would read a dead string and freed
// memory: AddressSanitizer stops, other builds print a garbled name. The first read fails on a
// missing column, before anything is thrown: a throw clears the sanitizer's marks on the dead
// objects of the frames it unwinds past (a test that failed a conversion first never saw it).
TEST(CsvRules, AReaderNamesTheFileItWasMadeWithAfterTheNameIsGone) {
  const Csv::Row row{7, {"x"}};
  const Csv::RowReader r(std::string("a table with a long name.csv"), row);
  for (const auto& read : std::vector<std::function<void()>>{[&] { r.Text(3, "type"); }, [&] { r.Int(0, "index"); }}) {
    try {
      read();
      ADD_FAILURE() << "no failure";
    } catch (const engine::Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("a table with a long name.csv:7: column ", 0), 0u) << e.what();
    }
  }
}

// Number and boolean reads accept surrounding spaces, and booleans any letter case, while Text
// returns the column untouched.
TEST(CsvRules, ConvertsColumns) {
  Csv::Row row{5, {" 2", "-1.5 ", "true", "FALSE", " True ", " short", "+7"}};
  Csv::RowReader r("T.csv", row);
  EXPECT_EQ(r.Int(0, "a"), 2);
  EXPECT_FLOAT_EQ(r.Number(1, "b"), -1.5f);
  EXPECT_TRUE(r.Bool(2, "c"));
  EXPECT_FALSE(r.Bool(3, "d"));
  EXPECT_TRUE(r.Bool(4, "e"));
  EXPECT_EQ(r.Text(5, "f"), " short");
  EXPECT_EQ(r.Int(6, "g"), 7);
}

TEST(CsvRules, ABooleanIsTrueOrFalseInAnyLetterCaseAndNothingElse) {
  struct Case {
    const char* text;
    int want;  // 1 true, 0 false, -1 refused
  } cases[] = {{"True", 1},   {"tRUE", 1},  {" true\t", 1}, {"FALSE", 0}, {"fAlSe", 0}, {"", -1},
               {"T", -1},     {"Fals", -1}, {"Truee", -1},  {"True1", -1}, {"Tru e", -1}, {"falsetrue", -1}};
  for (const Case& c : cases) {
    Csv::Row row{2, {c.text}};
    Csv::RowReader r("road1.csv", row);
    if (c.want < 0) {
      EXPECT_THROW(r.Bool(0, "speedup"), engine::FormatError) << '"' << c.text << '"';
    } else {
      EXPECT_EQ(r.Bool(0, "speedup"), c.want == 1) << '"' << c.text << '"';
    }
  }
}

TEST(CsvRules, FailuresNameFileLineAndColumn) {
  Csv::Row row{4, {"1.5", "abc", "1", "0", "yes", "", "99999999999", "1e99"}};
  Csv::RowReader r("road1.csv", row);
  struct Case {
    const char* what;
    std::function<void()> read;
    const char* text;
  };
  const Case cases[] = {
      {"integer with a fraction", [&] { r.Int(0, "index"); }, "road1.csv:4: column 0 (index): \"1.5\" is not a whole number"},
      {"number that is not one", [&] { r.Number(1, "time"); }, "road1.csv:4: column 1 (time): \"abc\" is not a number"},
      {"boolean 1", [&] { r.Bool(2, "speedup"); }, "road1.csv:4: column 2 (speedup): \"1\" is not True or False"},
      {"boolean 0", [&] { r.Bool(3, "speedup"); }, "\"0\" is not True or False"},
      {"boolean yes", [&] { r.Bool(4, "speedup"); }, "\"yes\" is not True or False"},
      {"empty number", [&] { r.Number(5, "lasttime"); }, "column 5 (lasttime): \"\" is not a number"},
      {"whole number too large", [&] { r.Int(6, "index"); }, "column 6 (index): \"99999999999\" is too large for a whole number"},
      {"number too large", [&] { r.Number(7, "time"); }, "column 7 (time): \"1e99\" is too large for a number"},
      {"missing column", [&] { r.Text(8, "lasttime"); }, "road1.csv:4: column 8 (lasttime) is missing: the line has 8 column(s)"},
  };
  for (const auto& c : cases) {
    try {
      c.read();
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const engine::Error& e) {
      // Said once: the reason ends the line (no second reason in brackets after it).
      const std::string message = e.what(), text = c.text;
      EXPECT_TRUE(message.size() >= text.size() && message.compare(message.size() - text.size(), text.size(), text) == 0)
          << c.what << ": " << message;
    }
  }
}

}  // namespace
