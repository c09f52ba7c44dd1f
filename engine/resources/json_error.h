// Error texts of content files: where a JSON syntax error sits, and where a schema error sits.
//
// Does: turn a parser's byte position into "line:column" (1-based, counting bytes), strip the
// parser's own prefix from its message, build JSON pointers (RFC 6901 escaping) and field
// paths, and raise the schema failure the content readers use, ContentFault.
// Does not: log or read files; the resource store writes the finished line.
#pragma once

#include <cstddef>      // byte positions
#include <string>       // texts
#include <string_view>  // file text, keys

#include <nlohmann/json.hpp>  // parse_error

#include "engine/core/errors.h"  // FormatError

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
// fault is reported, so a deep document costs no text per level. Keys that name fields also
// give the field path ("BuffSetting.BuffDatas[1].Type"). A JsonAt refers to its parent and to
// the characters of its key and owner: keep it no longer than those.
class JsonAt {
public:
  JsonAt() = default;  // the whole document
  // A key of the file's own structure ("children", "asset", ...).
  JsonAt Key(std::string_view key) const { return JsonAt(this, Link::Key, key, {}, 0); }
  // A field's value: a field of class `owner` (its simple name) at the top of a value, or,
  // with no owner, a field of the record the value sits in.
  JsonAt Field(std::string_view name, std::string_view owner = {}) const {
    return JsonAt(this, Link::Field, name, owner, 0);
  }
  JsonAt Index(std::size_t index) const { return JsonAt(this, Link::Index, {}, {}, index); }

  std::string Pointer() const;    // "" for the whole document
  std::string FieldPath() const;  // "" outside field values

private:
  enum class Link { Root, Key, Field, Index };
  JsonAt(const JsonAt* parent, Link link, std::string_view key, std::string_view owner, std::size_t index)
      : parent_(parent), link_(link), key_(key), owner_(owner), index_(index) {}
  const JsonAt* parent_ = nullptr;
  Link link_ = Link::Root;
  std::string_view key_;
  std::string_view owner_;
  std::size_t index_ = 0;
};

// A schema fault: where it sits and what was expected there. what() is
// "<pointer> (<field path>): <expected>", without the field path outside field values and
// with "(document)" for the whole document.
class ContentFault : public FormatError {
public:
  ContentFault(std::string pointer, std::string fieldPath, std::string expected);
  const std::string& Pointer() const { return pointer_; }
  // The text after the position: "(<field path>): <expected>" or "<expected>".
  std::string Detail() const;

private:
  std::string pointer_;
  std::string fieldPath_;
  std::string expected_;
};

// Raise ContentFault.
[[noreturn]] void ThrowSchema(const std::string& pointer, const std::string& expected);
[[noreturn]] void ThrowSchema(const JsonAt& at, const std::string& expected);
[[noreturn]] void ThrowSchema(const std::string& pointer, const std::string& fieldPath, const std::string& expected);

}  // namespace engine
