// JSON reading for content files: text -> document, or the one fault that stops it.
//
// Does: parse a whole file's text into a document with a limit on nesting depth (so the
// readers that walk the document may recurse, and a hostile file cannot overflow the stack),
// and turn every failure of the parser — syntax errors, numbers beyond the range of a double,
// nesting deeper than the limit — into one "line:column: message" text.
// Does not: read files or log; the resource store writes the finished line.
#pragma once

#include <cstddef>      // depth limit
#include <optional>     // the document, when there is one
#include <string>       // fault text
#include <string_view>  // file text

#include <nlohmann/json.hpp>  // documents

namespace engine {

// Arrays and objects nested deeper than this are refused. A template node sits two levels
// below its parent (the "children" list, then the node), so this allows far deeper trees and
// field values than content needs.
constexpr std::size_t kJsonMaxDepth = 256;

struct JsonReadResult {
  std::optional<nlohmann::json> doc;  // set when the text parsed
  std::string fault;                  // otherwise "line:column: what went wrong"
};

JsonReadResult ReadJsonText(std::string_view text);

}  // namespace engine
