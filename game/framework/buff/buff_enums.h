// The buff system's enumerations, with their names for boxed values and setting files.
#pragma once

#include <cstdint>      // 32-bit underlying types
#include <string_view>  // member name tables

#include "engine/core/enum_info.h"  // EnumInfo specialisations

namespace Vantro::Buff {

// The kind of a buff: picks its effect class and keys the manager's map.
enum class BuffType : int32_t { AddHp = 1, AddAttack = 2, AddSpeed = 4 };
// Good or bad effect; informational, the manager does not read it.
enum class BuffSign : int32_t { Buff = 1, DeBuff = 2 };
// The last lifecycle step a buff took; a new buff holds 0, which has no member.
enum class BuffState : int32_t { BuffGet = 1, BuffUse = 2, BuffEnd = 3, BuffRemove = 4 };
// How repeated acquisitions of one kind combine: layers on one object, or separate objects.
enum class OverlayType : int32_t { EffectOverlay = 0, InstanceOverlay = 1 };

}  // namespace Vantro::Buff

template <>
struct engine::EnumInfo<Vantro::Buff::BuffType> {
  using E = Vantro::Buff::BuffType;
  static constexpr std::string_view name = "BuffType";
  static constexpr engine::EnumMember<E> members[] = {
      {E::AddHp, "AddHp"}, {E::AddAttack, "AddAttack"}, {E::AddSpeed, "AddSpeed"}};
};

template <>
struct engine::EnumInfo<Vantro::Buff::BuffSign> {
  using E = Vantro::Buff::BuffSign;
  static constexpr std::string_view name = "BuffSign";
  static constexpr engine::EnumMember<E> members[] = {{E::Buff, "Buff"}, {E::DeBuff, "DeBuff"}};
};

template <>
struct engine::EnumInfo<Vantro::Buff::BuffState> {
  using E = Vantro::Buff::BuffState;
  static constexpr std::string_view name = "BuffState";
  static constexpr engine::EnumMember<E> members[] = {
      {E::BuffGet, "BuffGet"}, {E::BuffUse, "BuffUse"}, {E::BuffEnd, "BuffEnd"}, {E::BuffRemove, "BuffRemove"}};
};

template <>
struct engine::EnumInfo<Vantro::Buff::OverlayType> {
  using E = Vantro::Buff::OverlayType;
  static constexpr std::string_view name = "OverlayType";
  static constexpr engine::EnumMember<E> members[] = {
      {E::EffectOverlay, "EffectOverlay"}, {E::InstanceOverlay, "InstanceOverlay"}};
};
