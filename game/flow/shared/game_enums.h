// The enumerations the game's parts share: the runner's state, the camera's poses, the
// one-shot sounds and the (unused) cube kind.
#pragma once

#include <cstdint>  // 32-bit values

#include "engine/core/enum_info.h"  // member names for content and logs

// Scoped enums with explicit 32-bit values, each paired further down with an EnumInfo
// specialisation that spells out its members as text. The two lists are kept in step by hand: a
// new enumerator compiles without a members entry and then has no name there.
enum class CharacterMoveType : int32_t { Stay = 0, Move = 1, Fail = 2, Win = 3 };

enum class CameraTrans : int32_t { Normal = 0, SpeedUp = 1 };

// Scoping keeps this SpeedUp, a sound, apart from CameraTrans::SpeedUp, a camera pose.
enum class MusicType : int32_t { Get = 0, SpeedUp = 1, Land = 2, GetDiamond = 3, Success = 4 };

enum class CubeType : int32_t { Normal = 0 };

// A specialisation must be declared before any use that would instantiate EnumInfo for its type,
// hence its place beside the enum.
template <>
struct engine::EnumInfo<CharacterMoveType> {
  using E = CharacterMoveType;
  static constexpr std::string_view name = "CharacterMoveType";
  static constexpr engine::EnumMember<E> members[] = {
      {E::Stay, "Stay"}, {E::Move, "Move"}, {E::Fail, "Fail"}, {E::Win, "Win"}};
};

template <>
struct engine::EnumInfo<CameraTrans> {
  using E = CameraTrans;
  static constexpr std::string_view name = "CameraTrans";
  static constexpr engine::EnumMember<E> members[] = {{E::Normal, "Normal"}, {E::SpeedUp, "SpeedUp"}};
};

template <>
struct engine::EnumInfo<MusicType> {
  using E = MusicType;
  static constexpr std::string_view name = "MusicType";
  // Entries follow the values, Get at 0 to Success at 4, so index and value agree.
  static constexpr engine::EnumMember<E> members[] = {
      {E::Get, "Get"}, {E::SpeedUp, "SpeedUp"}, {E::Land, "Land"}, {E::GetDiamond, "GetDiamond"}, {E::Success, "Success"}};
};

template <>
struct engine::EnumInfo<CubeType> {
  using E = CubeType;
  static constexpr std::string_view name = "CubeType";
  static constexpr engine::EnumMember<E> members[] = {{E::Normal, "Normal"}};
};
