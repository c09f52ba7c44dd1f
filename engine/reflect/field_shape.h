// Field shapes: what a registered field holds, described so that content readers can write a
// value of any kind straight into the field's storage.
//
// Does: describe a C++ field type once per type (ShapeOf<F>()) — booleans, integers of every
// width with their exact range (64-bit ones kept whole), float and double with their range,
// texts, enumerations, glm::vec2/3/4, engine::Colour, std::vector of any shape, records (plain
// structs registered with their fields), shared references (std::shared_ptr<X>: assets,
// settings, templates) and plain object pointers (X* for an Object X: nodes, behaviours) —
// and give type-erased operations on storage of that type: make a default value, copy one,
// write a number or text, grow a list, reach a list element, point a reference at an object.
// Does not: read any file format, check values against the range (the reader does, with the
// bounds given here) or know which classes are registered; records and referenced classes are
// looked up by their C++ type when a value is read.
#pragma once

#include <cstddef>      // list sizes
#include <cstdint>      // integer ranges
#include <limits>       // ranges of the C++ types
#include <memory>       // boxes, shared references
#include <string>       // texts
#include <type_traits>  // dispatch on the C++ type
#include <typeindex>    // types of records and referenced classes
#include <vector>       // lists

#include <glm/vec2.hpp>  // vector fields
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/colour.h"     // colour fields
#include "engine/core/enum_info.h"  // enumeration names
#include "engine/core/object.h"     // referenced objects

namespace engine {

enum class FieldKind { Bool, Integer, Float, Text, Enum, Vector, Colour, List, Record, Shared, Pointer, Other };

struct FieldShape {
  FieldKind kind = FieldKind::Other;
  std::type_index type = typeid(void);  // the field's own C++ type

  // Integer and Enum: the range of the C++ type (of the underlying type for an enumeration).
  int64_t minInteger = 0;
  uint64_t maxInteger = 0;
  // Float: the largest magnitude (the float or double maximum).
  double maxFloat = 0.0;
  // Enum: the enumeration's name in the enum registry.
  std::string enumType;
  // Vector: 2, 3 or 4 components.
  int components = 0;
  // List: the elements' shape.
  const FieldShape* element = nullptr;
  // Record: the record class. Shared and Pointer: the referenced class, without const.
  std::type_index target = typeid(void);
  // Shared: true when the referenced class derives from Object (else only SetShared works).
  bool targetIsObject = false;

  // Storage operations; `at` is storage of `type`. Only those of the kind are set.
  std::shared_ptr<void> (*make)() = nullptr;              // a default value in a box
  void (*copy)(void* at, const void* from) = nullptr;     // assignment
  void (*setBool)(void* at, bool value) = nullptr;
  void (*setSigned)(void* at, int64_t value) = nullptr;   // Integer and Enum, within range
  void (*setUnsigned)(void* at, uint64_t value) = nullptr;
  void (*setFloat)(void* at, double value) = nullptr;     // Float, within range
  void (*setText)(void* at, std::string value) = nullptr;
  void (*setFloats)(void* at, const float* values) = nullptr;  // Vector (components) and Colour (r, g, b, a)
  void (*clear)(void* at) = nullptr;                      // List: empty it
  void (*append)(void* at, const void* element) = nullptr;  // List: add a copy of an element
  void* (*elementAt)(void* at, std::size_t index) = nullptr;  // List: null for std::vector<bool>
  // Shared and Pointer: refer to the object; false (and nothing changed) when it is not of
  // the referenced class. Null clears the reference.
  bool (*setObject)(void* at, const std::shared_ptr<Object>& object) = nullptr;
  // Shared: refer to a value already known to be of the referenced class (a template).
  void (*setShared)(void* at, std::shared_ptr<const void> value) = nullptr;
};

template <class F>
const FieldShape& ShapeOf();

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
  using Element = E;
};
template <class T>
struct IsShared : std::false_type {};
template <class X>
struct IsShared<std::shared_ptr<X>> : std::true_type {
  using Element = X;
};
template <class T>
constexpr bool kIsGlmVector =
    std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>;

template <class F>
void Copy(void* at, const void* from) {
  *static_cast<F*>(at) = *static_cast<const F*>(from);
}

template <class F>
FieldShape MakeShape() {
  FieldShape s;
  s.type = typeid(F);
  if constexpr (std::is_default_constructible_v<F> && std::is_copy_assignable_v<F>) {
    s.make = [] { return std::static_pointer_cast<void>(std::make_shared<F>()); };
    s.copy = &Copy<F>;
  }
  if constexpr (std::is_same_v<F, bool>) {
    s.kind = FieldKind::Bool;
    s.setBool = [](void* at, bool v) { *static_cast<bool*>(at) = v; };
  } else if constexpr (std::is_integral_v<F> || std::is_enum_v<F>) {
    using I = typename std::conditional_t<std::is_enum_v<F>, std::underlying_type<F>, std::type_identity<F>>::type;
    s.kind = std::is_enum_v<F> ? FieldKind::Enum : FieldKind::Integer;
    if constexpr (std::is_enum_v<F>) s.enumType = std::string(EnumInfo<F>::name);
    s.minInteger = static_cast<int64_t>(std::numeric_limits<I>::min());
    s.maxInteger = static_cast<uint64_t>(std::numeric_limits<I>::max());
    s.setSigned = [](void* at, int64_t v) { *static_cast<F*>(at) = static_cast<F>(static_cast<I>(v)); };
    s.setUnsigned = [](void* at, uint64_t v) { *static_cast<F*>(at) = static_cast<F>(static_cast<I>(v)); };
  } else if constexpr (std::is_floating_point_v<F>) {
    s.kind = FieldKind::Float;
    s.maxFloat = static_cast<double>(std::numeric_limits<std::conditional_t<sizeof(F) <= sizeof(float), float, double>>::max());
    s.setFloat = [](void* at, double v) { *static_cast<F*>(at) = static_cast<F>(v); };
  } else if constexpr (std::is_same_v<F, std::string>) {
    s.kind = FieldKind::Text;
    s.setText = [](void* at, std::string v) { *static_cast<std::string*>(at) = std::move(v); };
  } else if constexpr (kIsGlmVector<F>) {
    s.kind = FieldKind::Vector;
    s.components = F::length();
    s.setFloats = [](void* at, const float* v) {
      F& out = *static_cast<F*>(at);
      for (glm::length_t i = 0; i < F::length(); ++i) out[i] = v[i];
    };
  } else if constexpr (std::is_same_v<F, Colour>) {
    s.kind = FieldKind::Colour;
    s.setFloats = [](void* at, const float* v) { *static_cast<Colour*>(at) = Colour(v[0], v[1], v[2], v[3]); };
  } else if constexpr (IsVector<F>::value) {
    using E = typename IsVector<F>::Element;
    s.kind = FieldKind::List;
    s.element = &ShapeOf<E>();
    s.clear = [](void* at) { static_cast<F*>(at)->clear(); };
    if constexpr (std::is_copy_constructible_v<E>) {
      s.append = [](void* at, const void* e) { static_cast<F*>(at)->push_back(*static_cast<const E*>(e)); };
    }
    if constexpr (!std::is_same_v<E, bool>) {
      s.elementAt = [](void* at, std::size_t i) -> void* { return &(*static_cast<F*>(at))[i]; };
    }
  } else if constexpr (IsShared<F>::value) {
    using X = typename IsShared<F>::Element;
    s.kind = FieldKind::Shared;
    s.target = typeid(std::remove_const_t<X>);
    s.targetIsObject = std::is_base_of_v<Object, std::remove_const_t<X>>;
    if constexpr (std::is_base_of_v<Object, std::remove_const_t<X>>) {
      s.setObject = [](void* at, const std::shared_ptr<Object>& o) {
        auto typed = std::dynamic_pointer_cast<X>(o);
        if (o && !typed) return false;
        *static_cast<F*>(at) = std::move(typed);
        return true;
      };
    }
    s.setShared = [](void* at, std::shared_ptr<const void> v) {
      *static_cast<F*>(at) = std::static_pointer_cast<X>(std::const_pointer_cast<void>(std::move(v)));
    };
  } else if constexpr (std::is_pointer_v<F> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<F>>>) {
    using X = std::remove_pointer_t<F>;
    s.kind = FieldKind::Pointer;
    s.target = typeid(std::remove_cv_t<X>);
    s.targetIsObject = true;
    s.setObject = [](void* at, const std::shared_ptr<Object>& o) {
      X* typed = dynamic_cast<X*>(o.get());
      if (o && !typed) return false;
      *static_cast<F*>(at) = typed;
      return true;
    };
  } else if constexpr (std::is_class_v<F> && !std::is_base_of_v<Object, F> && std::is_default_constructible_v<F> &&
                       std::is_copy_assignable_v<F>) {
    s.kind = FieldKind::Record;
    s.target = typeid(F);
  }
  return s;
}

}  // namespace detail

// The one shape of C++ type F, made on first use and never changed.
template <class F>
const FieldShape& ShapeOf() {
  static const FieldShape shape = detail::MakeShape<F>();
  return shape;
}

}  // namespace engine
