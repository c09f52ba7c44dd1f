// Where a JSON pointer's value sits in a file's text: the place an error line gives.
#include <cstddef>  // offsets
#include <string>   // texts and pointers

#include <gtest/gtest.h>  // tests

#include "engine/resources/json_locate.h"  // under test

namespace {

TEST(JsonLocate, FindsTheValueOrItsDeepestPartThatExists) {
  const std::string text = "{\"a\": {\"b/c\": [10, {\"d\": true}], \"e\\u0041\": 1},\n \"a\": {\"x\": [1, \"]\", 2]}, \"n\": null}";
  const struct {
    const char* pointer;
    const char* startsWith;  // the text at the answer
  } cases[] = {
      {"", "{\"a\""},
      {"/a", "{\"x\""},              // of two members "a" the last counts, as for the parser
      {"/a/x/2", "2]}"},             // a string holding a bracket is skipped whole
      {"/a/x/9", "[1, "},            // an index past the end: the list
      {"/a/y", "{\"x\""},            // a missing key: the object that lacks it
      {"/n", "null"},
      {"/n/deeper", "null"},         // below a value that is not a container
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    const std::size_t at = engine::JsonValueOffset(text, c.pointer);
    ASSERT_LT(at, text.size());
    EXPECT_EQ(text.substr(at, std::string(c.startsWith).size()), c.startsWith);
  }
  // Escaped keys, in the pointer (~1 for "/") and in the file (\u0041 for "A").
  const std::string first = "{\"b/c\": [10, {\"d\": true}], \"eA\": 1}";
  EXPECT_EQ(first.substr(engine::JsonValueOffset(first, "/b~1c/1/d"), 4), "true");
  const std::string escaped = "{\"e\\u0041\": 7}";
  EXPECT_EQ(escaped.substr(engine::JsonValueOffset(escaped, "/eA"), 1), "7");
  const std::string bom = "\xEF\xBB\xBF{\"k\": 5}";
  EXPECT_EQ(bom.substr(engine::JsonValueOffset(bom, "/k"), 1), "5");
}

}  // namespace
