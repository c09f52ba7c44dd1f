/*
 * Builds the position and message texts for faults in content files. A JsonAt chain is walked from
 * the innermost link up to the root, each level adding its piece to its parent's text, and
 * ThrowSchema passes the finished strings to ContentFault.
 */
#include "engine/resources/json_error.h"

#include <algorithm>  // std::min for a position past the end


namespace engine {

// A position past the end is clamped to the text's size. For "ab\ncd" and byte 5, at is 4, the
// second line starts at 3, and the result is "2:2".
std::string JsonPositionText(std::string_view text, std::size_t byte) {
  // `byte` counts the characters read, so the offending one sits at byte - 1.
  const std::size_t at = std::min(byte > 0 ? byte - 1 : 0, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return std::to_string(line) + ":" + std::to_string(at - lineStart + 1);
}

// The search for ": " starts at the closing bracket of the tag; a message without that separator
// is returned whole.
std::string JsonParseWhat(const nlohmann::json::parse_error& error) {
  const std::string full = error.what();
  const std::size_t bracket = full.find(']');
  const std::size_t colon = full.find(": ", bracket == std::string::npos ? 0 : bracket);
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

std::string JsonFailureWhat(const nlohmann::json::exception& error) {
  if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&error)) return JsonParseWhat(*parse);
  const std::string full = error.what();
  const std::size_t tagEnd = full.find("] ");
  return full.rfind('[', 0) == 0 && tagEnd != std::string::npos ? full.substr(tagEnd + 2) : full;
}

std::string JsonPointerKey(const std::string& parent, std::string_view key) {
  std::string out = parent + "/";
  // Escaping goes character by character so that an inserted "~" is not escaped again: "a/b~c"
  // becomes "a~1b~0c".
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

std::string JsonPointerIndex(const std::string& parent, std::size_t index) {
  return parent + "/" + std::to_string(index);
}

std::string JsonAt::Pointer() const {
  if (!parent_) return "";
  const std::string up = parent_->Pointer();
  return link_ == Link::Index ? JsonPointerIndex(up, index_) : JsonPointerKey(up, key_);
}

std::string JsonAt::FieldPath() const {
  if (!parent_) return "";
  // An owner starts the path afresh, so nothing above it is included.
  if (link_ == Link::Field && !owner_.empty()) return std::string(owner_) + "." + std::string(key_);
  std::string up = parent_->FieldPath();
  // No field encloses this place, so an index or key here gives no path.
  if (up.empty()) return up;
  if (link_ == Link::Index) return up + "[" + std::to_string(index_) + "]";
  if (link_ == Link::Field) return up + "." + std::string(key_);
  return up;  // the keys of a reference ("asset", "node") add nothing to the field's path
}

// The base class is built before the members, so the message reads the parameters before they are
// moved from.
ContentFault::ContentFault(std::string pointer, std::string fieldPath, std::string expected)
    : FormatError((pointer.empty() ? std::string("(document)") : pointer) +
                  (fieldPath.empty() ? std::string(": ") : " (" + fieldPath + "): ") + expected),
      pointer_(std::move(pointer)),
      fieldPath_(std::move(fieldPath)),
      expected_(std::move(expected)) {}

std::string ContentFault::Detail() const {
  return fieldPath_.empty() ? expected_ : "(" + fieldPath_ + "): " + expected_;
}

void ThrowSchema(const std::string& pointer, const std::string& expected) { throw ContentFault(pointer, "", expected); }

void ThrowSchema(const JsonAt& at, const std::string& expected) {
  throw ContentFault(at.Pointer(), at.FieldPath(), expected);
}

void ThrowSchema(const std::string& pointer, const std::string& fieldPath, const std::string& expected) {
  throw ContentFault(pointer, fieldPath, expected);
}

}  // namespace engine
