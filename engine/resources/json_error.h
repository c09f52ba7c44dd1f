// Error texts of content files: where a JSON syntax error sits, and where a schema error sits.
//
// Does: turn a parser's byte position into "line:column" (1-based, counting bytes), strip the
// parser's own prefix from its message, build JSON pointers (RFC 6901 escaping) and raise the
// schema failure the content readers use, FormatError with the text "<pointer>: <expected>".
// Does not: log or read files; the resource store writes the finished line.
#pragma once

#include <cstddef>      // byte positions
#include <string>       // texts
#include <string_view>  // file text

#include <nlohmann/json.hpp>  // parse_error

namespace engine {

// "line:column" of the byte the parser stopped at (its 1-based `byte` count).
std::string JsonPositionText(std::string_view text, std::size_t byte);

// The parser's message without its "[json.exception...] parse error at ...: " prefix.
std::string JsonParseWhat(const nlohmann::json::parse_error& error);

// The pointer `parent` extended by one object key or array index.
std::string JsonPointerKey(const std::string& parent, const std::string& key);
std::string JsonPointerIndex(const std::string& parent, std::size_t index);

// Raises FormatError("<pointer>: <expected>"); the whole document is shown as "(document)".
[[noreturn]] void ThrowSchema(const std::string& pointer, const std::string& expected);

}  // namespace engine
