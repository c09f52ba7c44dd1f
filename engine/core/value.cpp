/*
 * Reads, hashes and prints the variant behind a boxed value. Kind() is the variant's index cast to
 * ValueKind, so the enumerators and the variant's alternatives must stay in the same order. Each
 * accessor tries the alternative it wants and otherwise ends in WrongKind, which throws with both
 * kind names.
 */
#include "engine/core/value.h"

#include <sstream>  // printing floats

#include "engine/core/errors.h"  // ArgumentError on the wrong kind

namespace engine {
namespace {
[[noreturn]] void WrongKind(ValueKind want, ValueKind have) {
  throw ArgumentError(std::string("value is ") + Value::KindName(have) + ", not " + Value::KindName(want));
}
}  // namespace

const char* Value::KindName(ValueKind k) {
  switch (k) {
    case ValueKind::None: return "none";
    case ValueKind::Bool: return "boolean";
    case ValueKind::Int: return "integer";
    case ValueKind::Float: return "float";
    case ValueKind::Text: return "text";
    case ValueKind::Enum: return "enumeration";
    case ValueKind::Object: return "object";
  }
  return "?";
}

bool Value::AsBool() const {
  if (auto* b = std::get_if<bool>(&data_)) return *b;
  WrongKind(ValueKind::Bool, Kind());
}

int32_t Value::AsInt() const {
  if (auto* i = std::get_if<int32_t>(&data_)) return *i;
  WrongKind(ValueKind::Int, Kind());
}

double Value::AsFloat() const {
  if (auto* d = std::get_if<double>(&data_)) return *d;
  // The one widening allowed: an integer 3 reads as 3.0, exactly, since a double holds every
  // 32-bit integer. The reverse throws, so AsInt on 3.0 fails.
  if (auto* i = std::get_if<int32_t>(&data_)) return *i;
  WrongKind(ValueKind::Float, Kind());
}

const std::string& Value::AsText() const {
  if (auto* s = std::get_if<std::string>(&data_)) return *s;
  WrongKind(ValueKind::Text, Kind());
}

const EnumValue& Value::AsEnum() const {
  if (auto* e = std::get_if<EnumValue>(&data_)) return *e;
  WrongKind(ValueKind::Enum, Kind());
}

const std::shared_ptr<Object>& Value::AsObject() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::shared_ptr<Object> none;
  if (IsNone()) return none;
  if (auto* o = std::get_if<std::shared_ptr<Object>>(&data_)) return *o;
  WrongKind(ValueKind::Object, Kind());
}

std::size_t Value::Hash() const {
  // Mixing in the kind helps separate values that differ only by kind, such as true and the
  // integer 1.
  const std::size_t kind = data_.index() * 0x9E3779B97F4A7C15ull;
  switch (Kind()) {
    case ValueKind::None: return kind;
    case ValueKind::Bool: return kind ^ std::hash<bool>{}(std::get<bool>(data_));
    case ValueKind::Int: return kind ^ std::hash<int32_t>{}(std::get<int32_t>(data_));
    case ValueKind::Float: return kind ^ std::hash<double>{}(std::get<double>(data_));
    case ValueKind::Text: return kind ^ std::hash<std::string>{}(std::get<std::string>(data_));
    case ValueKind::Enum: {
      const auto& e = std::get<EnumValue>(data_);
      // The member name is left out because equality ignores it; two equal values with different
      // member names must hash alike.
      return kind ^ std::hash<std::string>{}(e.type) ^ (std::hash<int64_t>{}(e.value) << 1);
    }
    // Objects hash by address, matching shared_ptr equality: identity counts, not content.
    case ValueKind::Object: return kind ^ std::hash<const void*>{}(std::get<std::shared_ptr<Object>>(data_).get());
  }
  return kind;
}

std::string Value::ToString() const {
  switch (Kind()) {
    case ValueKind::None: return "none";
    case ValueKind::Bool: return std::get<bool>(data_) ? "True" : "False";
    case ValueKind::Int: return std::to_string(std::get<int32_t>(data_));
    case ValueKind::Float: {
      std::ostringstream s;
      // Default stream precision keeps six significant digits: 1.5 prints as 1.5, but 1234567.0
      // prints as 1.23457e+06, so this text may not restore the exact number.
      s << std::get<double>(data_);
      return s.str();
    }
    case ValueKind::Text: return std::get<std::string>(data_);
    case ValueKind::Enum: {
      const auto& e = std::get<EnumValue>(data_);
      return e.member.empty() ? std::to_string(e.value) : e.member;
    }
    // A null object reference is still of kind Object and prints differently from an empty value.
    case ValueKind::Object: return std::get<std::shared_ptr<Object>>(data_) ? "object" : "null";
  }
  return "?";
}

}  // namespace engine
