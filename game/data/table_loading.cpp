/*
 * Reads JSON tables in two stages: JsonTable checks that the whole asset is an array of objects,
 * then the JsonField overloads check and convert single fields for the record readers. Each
 * overload tests a value before writing it, so `out` is untouched when it throws. ReplaceFromJson
 * swaps its list only after the last record has converted, so a failure here leaves the old table
 * in place.
 */
#include "game/data/table_loading.h"

#include <cmath>     // finite numbers
#include <limits>    // float range

#include "engine/app/runtime.h"               // the resource store
#include "engine/core/errors.h"               // failures
#include "engine/resources/resource_store.h"  // text assets

namespace TableLoading {

// An absent asset gives none and the caller's list stays, whereas an empty array is a valid table
// and empties the list.
std::optional<nlohmann::json> JsonTable(const std::string& path) {
  engine::ResourceStore& store = engine::Runtime::Current().Resources();
  if (!store.Exists(path)) return std::nullopt;
  auto text = store.LoadText(path);
  if (!text) return std::nullopt;
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {
    throw engine::FormatError(path + ": not a JSON table (" + e.what() + ")");
  }
  if (!doc.is_array()) throw engine::FormatError(path + ": a JSON array of records, found " + doc.type_name());
  for (std::size_t i = 0; i < doc.size(); ++i)
    if (!doc[i].is_object())
      throw engine::FormatError(path + "[" + std::to_string(i) + "]: a record object, found " + doc[i].type_name());
  return doc;
}

namespace {
// The pointer refers into `obj` and must not outlive it. A key whose value is null counts as
// present, so it fails the kind check instead of keeping the default.
const nlohmann::json* Key(const nlohmann::json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}
[[noreturn]] void Wrong(const std::string& at, const char* key, const char* want, const nlohmann::json& v) {
  throw engine::FormatError(at + "." + key + ": " + want + ", found " + v.dump());
}
}  // namespace

void JsonField(const nlohmann::json& obj, const char* key, const std::string& at, int32_t& out) {
  const auto* v = Key(obj, key);
  if (!v) return;
  if (!v->is_number_integer()) Wrong(at, key, "a whole number", *v);
  const auto n = v->get<int64_t>();
  // The parser stores non-negative integers as unsigned, so 7 enters this branch and passes the
  // inner test, while 2147483648 fails it. A small negative such as -5 skips the branch. The
  // unsigned test matters because 18446744073709551615 read as int64_t becomes -1, which looks in
  // range.
  if (v->is_number_unsigned() || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
    if (!(v->is_number_unsigned() && v->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())))
      Wrong(at, key, "a whole number within 32 bits", *v);
  }
  out = static_cast<int32_t>(n);
}

void JsonField(const nlohmann::json& obj, const char* key, const std::string& at, float& out) {
  const auto* v = Key(obj, key);
  if (!v) return;
  if (!v->is_number()) Wrong(at, key, "a number", *v);
  const double d = v->get<double>();
  // 1e39 is a valid double but exceeds the float maximum of about 3.4e38, and casting it would be
  // undefined behaviour.
  if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) Wrong(at, key, "a number within float range", *v);
  out = static_cast<float>(d);
}

void JsonField(const nlohmann::json& obj, const char* key, const std::string& at, bool& out) {
  const auto* v = Key(obj, key);
  if (!v) return;
  if (!v->is_boolean()) Wrong(at, key, "true or false", *v);
  out = v->get<bool>();
}

void JsonField(const nlohmann::json& obj, const char* key, const std::string& at, std::string& out) {
  const auto* v = Key(obj, key);
  if (!v) return;
  if (!v->is_string()) Wrong(at, key, "a text", *v);
  out = v->get<std::string>();
}

}  // namespace TableLoading
