// Conversions between C++ values and boxed Values, for invokers and field accessors.
//
// Does: box bool, integers, floats, texts, enumerations with EnumInfo and shared_ptr objects;
// unbox them again, raising ArgumentError when a Value holds another kind. An integer that
// does not fit the box's 32 bits raises OverflowError instead of being cut.
// Does not: convert between kinds (an integer is not a text).
#pragma once

#include <cstdint>      // the box's 32-bit integers
#include <limits>       // integer ranges
#include <memory>       // shared_ptr objects
#include <utility>      // std::in_range
#include <string>       // text
#include <type_traits>  // dispatch on the C++ type

#include "engine/core/errors.h"  // ArgumentError
#include "engine/core/value.h"   // the boxed value
#include "engine/reflect/type_registry.h"  // TypeTag

namespace engine {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};
template <class T>
constexpr bool kIsObjectSharedPtr = false;
template <class T>
constexpr bool kIsObjectSharedPtr<std::shared_ptr<T>> = std::is_base_of_v<Object, std::remove_cv_t<T>>;

// True for the C++ types a Value can hold (a 64-bit integer only while it fits 32 bits).
template <class T>
constexpr bool kBoxable = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_convertible_v<T, std::string> ||
                          std::is_same_v<T, Value> ||
                          kIsObjectSharedPtr<T> ||
                          (std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>);

template <class T>
Value ToValue(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return Value(v);
  } else if constexpr (std::is_enum_v<T>) {
    return Value(v);
  } else if constexpr (std::is_integral_v<T>) {
    // Never cut: a wider integer is boxed only while it fits the box's 32 bits.
    if constexpr (!std::in_range<int32_t>(std::numeric_limits<T>::max()) ||
                  !std::in_range<int32_t>(std::numeric_limits<T>::min())) {
      if (!std::in_range<int32_t>(v)) throw OverflowError(std::to_string(v) + " does not fit a 32-bit boxed value");
    }
    return Value(static_cast<int32_t>(v));
  } else if constexpr (std::is_floating_point_v<T>) {
    return Value(static_cast<double>(v));
  } else if constexpr (std::is_convertible_v<T, std::string>) {
    return Value(std::string(v));
  } else if constexpr (IsSharedPtr<T>::value) {
    return Value(std::static_pointer_cast<Object>(v));
  } else if constexpr (std::is_same_v<T, Value>) {
    return v;
  } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_pointer_t<T>>) {
    if (!v) return Value(std::shared_ptr<Object>());
    return Value(static_cast<Object*>(const_cast<std::remove_const_t<std::remove_pointer_t<T>>*>(v))->shared_from_this());
  } else {
    static_assert(sizeof(T) == 0, "no boxing for this type");
  }
}

template <class T>
T FromValue(const Value& v) {
  if constexpr (std::is_same_v<T, Value>) {
    return v;
  } else if constexpr (std::is_same_v<T, bool>) {
    return v.AsBool();
  } else if constexpr (std::is_enum_v<T>) {
    if (v.Kind() == ValueKind::Int) return static_cast<T>(v.AsInt());
    return static_cast<T>(v.AsEnum().value);
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<T>(v.AsInt());
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(v.AsFloat());
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v.AsText();
  } else if constexpr (IsSharedPtr<T>::value) {
    using E = typename IsSharedPtr<T>::Element;
    if (v.IsNone()) return nullptr;
    auto p = std::dynamic_pointer_cast<E>(v.AsObject());
    if (v.AsObject() && !p) throw ArgumentError("object is not of the expected class");
    return p;
  } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_pointer_t<T>>) {
    if (v.IsNone()) return nullptr;
    auto* p = dynamic_cast<T>(v.AsObject().get());
    if (v.AsObject() && !p) throw ArgumentError("object is not of the expected class");
    return p;
  } else {
    static_assert(sizeof(T) == 0, "no unboxing for this type");
  }
}

template <class T>
constexpr TypeTag TagOf() {
  if constexpr (!kBoxable<T>) return TypeTag::Other;
  else if constexpr (std::is_same_v<T, bool>) return TypeTag::Bool;
  else if constexpr (std::is_enum_v<T>) return TypeTag::Enum;
  else if constexpr (std::is_integral_v<T>) return TypeTag::Int32;
  else if constexpr (std::is_floating_point_v<T>) return TypeTag::Float;
  else if constexpr (std::is_same_v<T, std::string>) return TypeTag::Text;
  else if constexpr (IsSharedPtr<T>::value) return TypeTag::Object;
  else if constexpr (std::is_pointer_v<T>) return TypeTag::Object;
  else return TypeTag::Other;
}

}  // namespace engine
