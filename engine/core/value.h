// Value: the boxed value of the type registry, the event bus and the save bag.
//
// Does: hold nothing, a boolean, a 32-bit integer, a floating-point number, a text, an
// enumeration value together with its enumeration type, or a reference to an object; compare
// by kind and value (the text "Start" and the enumeration member Start differ); hash
// consistently with that equality; print itself.
// Does not: convert between kinds implicitly. Asking for the wrong kind raises ArgumentError.
#pragma once

#include <cstddef>     // size_t for hashing
#include <cstdint>     // int32_t, int64_t
#include <functional>  // std::hash specialisation
#include <memory>      // shared_ptr for object references
#include <string>      // text kind
#include <variant>     // storage

#include "engine/core/enum_info.h"  // enumeration type and member names
#include "engine/core/object.h"     // referenced objects

namespace engine {

enum class ValueKind { None, Bool, Int, Float, Text, Enum, Object };

// An enumeration value: its type's name, its number and (for printing) its member name.
struct EnumValue {
  std::string type;
  int64_t value = 0;
  std::string member;
  bool operator==(const EnumValue& o) const { return type == o.type && value == o.value; }
};

class Value {
public:
  Value() = default;  // none
  Value(bool b) : data_(b) {}
  Value(int32_t i) : data_(i) {}
  Value(float f) : data_(static_cast<double>(f)) {}
  Value(double d) : data_(d) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(EnumValue e) : data_(std::move(e)) {}
  Value(std::shared_ptr<Object> o) : data_(std::move(o)) {}
  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  Value(E e) : data_(EnumValue{std::string(EnumInfo<E>::name), static_cast<int64_t>(e), EnumName(e)}) {}

  ValueKind Kind() const { return static_cast<ValueKind>(data_.index()); }
  bool IsNone() const { return Kind() == ValueKind::None; }

  bool AsBool() const;
  int32_t AsInt() const;
  double AsFloat() const;  // also accepts an integer
  const std::string& AsText() const;
  const EnumValue& AsEnum() const;
  const std::shared_ptr<Object>& AsObject() const;  // null for none
  template <class E>
  E AsEnumOf() const {
    return static_cast<E>(AsEnum().value);
  }
  template <class T>
  std::shared_ptr<T> AsObjectOf() const {
    return std::dynamic_pointer_cast<T>(AsObject());
  }

  bool operator==(const Value& o) const { return data_ == o.data_; }
  bool operator!=(const Value& o) const { return !(*this == o); }

  std::size_t Hash() const;
  std::string ToString() const;      // the value as text: 42, 1.5, Start, the text itself
  static const char* KindName(ValueKind k);

private:
  std::variant<std::monostate, bool, int32_t, double, std::string, EnumValue, std::shared_ptr<Object>> data_;
};

}  // namespace engine

template <>
struct std::hash<engine::Value> {
  std::size_t operator()(const engine::Value& v) const noexcept { return v.Hash(); }
};
