#include "engine/resources/json_read.h"

#include <cstdint>  // integer callbacks
#include <vector>   // the stack of open containers

#include "engine/resources/json_error.h"  // positions, parser messages

namespace engine {
namespace {

// Builds the document from the parser's events, like the library's own builder, but refuses
// to open a container past the depth limit and keeps the position of a parser fault.
class DocumentBuilder {
public:
  using json = nlohmann::json;

  bool null() { return Put(nullptr); }
  bool boolean(bool b) { return Put(b); }
  bool number_integer(json::number_integer_t n) { return Put(n); }
  bool number_unsigned(json::number_unsigned_t n) { return Put(n); }
  bool number_float(json::number_float_t n, const json::string_t&) { return Put(n); }
  bool string(json::string_t& s) { return Put(std::move(s)); }
  bool binary(json::binary_t& b) { return Put(json::binary(std::move(b))); }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool key(json::string_t& k) {
    slot_ = &(*open_.back())[k];
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string& lastToken, const json::exception& e) {
    // A number out of range is reported after the whole number was read: show where it starts.
    const bool wholeNumber = e.id == 406 && lastToken.size() < position;
    faultByte = wholeNumber ? position - lastToken.size() + 1 : position;
    faultWhat = JsonFailureWhat(e);
    return false;
  }

  json root;
  bool tooDeep = false;
  std::size_t faultByte = 0;
  std::string faultWhat;

private:
  template <class V>
  json* Place(V&& v) {
    if (open_.empty()) {
      root = json(std::forward<V>(v));
      return &root;
    }
    json& top = *open_.back();
    if (top.is_array()) {
      top.emplace_back(std::forward<V>(v));
      return &top.back();
    }
    *slot_ = json(std::forward<V>(v));
    return slot_;
  }
  template <class V>
  bool Put(V&& v) {
    Place(std::forward<V>(v));
    return true;
  }
  bool Open(json&& empty) {
    if (open_.size() >= kJsonMaxDepth) {
      tooDeep = true;
      return false;
    }
    open_.push_back(Place(std::move(empty)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  std::vector<json*> open_;  // containers not yet closed; pointers stay valid while they fill
  json* slot_ = nullptr;     // the member the last key made
};

// The 1-based byte count up to the bracket that opens one level too many (the parser does not
// say where it stopped for a refusal of ours). Strings are skipped; the text parsed that far.
std::size_t TooDeepByte(std::string_view text) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kJsonMaxDepth) return i + 1;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

}  // namespace

JsonReadResult ReadJsonText(std::string_view text) {
  DocumentBuilder builder;
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text, &builder);
  } catch (const nlohmann::json::exception& e) {  // the parser reports through the builder; this is a last guard
    builder.faultWhat = JsonFailureWhat(e);
  }
  JsonReadResult out;
  if (ok) {
    out.doc = std::move(builder.root);
  } else if (builder.tooDeep) {
    out.fault = JsonPositionText(text, TooDeepByte(text)) + ": nesting deeper than " + std::to_string(kJsonMaxDepth) +
                " levels of lists and objects";
  } else {
    out.fault = JsonPositionText(text, builder.faultByte) + ": " + builder.faultWhat;
  }
  return out;
}

}  // namespace engine
