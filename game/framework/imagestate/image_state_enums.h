// The state-enumeration framework's enumerations: the named states an interface image can show,
// and a size setting that templates carry but nothing acts on.
#pragma once

#include <cstdint>      // 32-bit underlying types
#include <string_view>  // member name tables

#include "engine/core/enum_info.h"  // EnumInfo specialisations

namespace Vantro::ImageState {

enum class ImageState : int32_t { None = 0, Lock = 1, UnLock = 2, Own = 3, Use = 4 };
enum class Size : int32_t { None = 0, Height = 1, Weight = 2 };

}  // namespace Vantro::ImageState

template <>
struct engine::EnumInfo<Vantro::ImageState::ImageState> {
  using E = Vantro::ImageState::ImageState;
  static constexpr std::string_view name = "Vantro.ImageState.ImageState";
  static constexpr engine::EnumMember<E> members[] = {
      {E::None, "None"}, {E::Lock, "Lock"}, {E::UnLock, "UnLock"}, {E::Own, "Own"}, {E::Use, "Use"}};
};

template <>
struct engine::EnumInfo<Vantro::ImageState::Size> {
  using E = Vantro::ImageState::Size;
  static constexpr std::string_view name = "Vantro.ImageState.Size";
  static constexpr engine::EnumMember<E> members[] = {{E::None, "None"}, {E::Height, "Height"}, {E::Weight, "Weight"}};
};
