// Names of enumeration types and their members, for boxed enumeration values, templates and
// composed class names.
//
// Does: a game enumeration E describes itself by specialising EnumInfo<E> with its type name
// and its members; EnumName / EnumParse read that description.
// Does not: discover members by itself; an enumeration without a specialisation has no names.
#pragma once

#include <optional>     // EnumParse result
#include <string>       // names
#include <string_view>  // member table entries
#include <utility>      // std::pair

namespace engine {

template <class E>
struct EnumMember {
  E value;
  std::string_view name;
};

// Specialise with:  static constexpr std::string_view name = "BuffType";
//                   static constexpr EnumMember<BuffType> members[] = {{BuffType::AddHp, "AddHp"}, ...};
template <class E>
struct EnumInfo;

template <class E>
std::string EnumName(E value) {
  for (const auto& m : EnumInfo<E>::members)
    if (m.value == value) return std::string(m.name);
  return std::to_string(static_cast<long long>(value));
}

template <class E>
std::optional<E> EnumParse(std::string_view name) {
  for (const auto& m : EnumInfo<E>::members)
    if (m.name == name) return m.value;
  return std::nullopt;
}

}  // namespace engine
