// Error texts of content files: where a JSON syntax error sits, and where a schema error sits.
//
// Does: turn a parser's byte position into "line:column" (1-based, counting bytes), strip the
// parser's own prefix from its message, build JSON pointers (RFC 6901 escaping) and raise the
// schema failure the content readers use, FormatError with the text "<pointer>: <expected>".
// Does not: log or read files; the resource store writes the finished line.
#pragma once

#include <cstddef>      // byte positions
#include <string>       // texts
#include <string_view>  // file text, keys

#include <nlohmann/json.hpp>  // parse_error

namespace engine {

// "line:column" of the byte the parser stopped at (its 1-based `byte` count).
std::string JsonPositionText(std::string_view text, std::size_t byte);

// The parser's message without its "[json.exception...] parse error at ...: " prefix.
std::string JsonParseWhat(const nlohmann::json::parse_error& error);
// The same for any failure of the library: its message without the "[json.exception...] "
// tag and, for syntax errors, without the position the caller gives in its own form.
std::string JsonFailureWhat(const nlohmann::json::exception& error);

// The pointer `parent` extended by one object key or array index.
std::string JsonPointerKey(const std::string& parent, std::string_view key);
std::string JsonPointerIndex(const std::string& parent, std::size_t index);

// A place in a document while a reader walks it: a chain of object keys and array indexes
// that lives on the reader's stack, one link per level. The pointer text is built only when a
// fault is reported, so a deep document costs no text per level. A JsonAt refers to its
// parent and to the key's characters: keep it no longer than both.
class JsonAt {
public:
  JsonAt() = default;  // the whole document
  JsonAt Key(std::string_view key) const { return JsonAt(this, key, 0, false); }
  JsonAt Index(std::size_t index) const { return JsonAt(this, {}, index, true); }
  std::string Pointer() const;  // "" for the whole document

private:
  JsonAt(const JsonAt* parent, std::string_view key, std::size_t index, bool isIndex)
      : parent_(parent), key_(key), index_(index), isIndex_(isIndex) {}
  const JsonAt* parent_ = nullptr;
  std::string_view key_;
  std::size_t index_ = 0;
  bool isIndex_ = false;
};

// Raises FormatError("<pointer>: <expected>"); the whole document is shown as "(document)".
[[noreturn]] void ThrowSchema(const std::string& pointer, const std::string& expected);
[[noreturn]] void ThrowSchema(const JsonAt& at, const std::string& expected);

}  // namespace engine
