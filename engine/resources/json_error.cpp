#include "engine/resources/json_error.h"

#include <algorithm>  // std::min for a position past the end

#include "engine/core/errors.h"  // FormatError

namespace engine {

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
  return isIndex_ ? JsonPointerIndex(up, index_) : JsonPointerKey(up, key_);
}

void ThrowSchema(const std::string& pointer, const std::string& expected) {
  throw FormatError((pointer.empty() ? std::string("(document)") : pointer) + ": " + expected);
}

void ThrowSchema(const JsonAt& at, const std::string& expected) { ThrowSchema(at.Pointer(), expected); }

}  // namespace engine
