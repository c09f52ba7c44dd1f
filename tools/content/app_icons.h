// The page's icons, as a phone shows the installed game: the logo on the game's dark blue, at
// 192 and 512 pixels on a rounded square, and a maskable one at 512 on a full square whose
// logo lies inside the central circle (radius 40 % of the side) that every mask shape keeps.
// The icon writer (tools/write_icons.cpp) draws them into the generated asset folder at build
// time as "Icons/<file>"; scripts/web puts them beside the page, and the manifest names them.
#pragma once

#include <cstdint>  // PNG bytes
#include <string>   // file names
#include <vector>   // the list

#include <glm/vec4.hpp>  // the background colour

namespace content {

struct AppIcon {
  std::string file;       // "icon-192.png"
  int size;               // pixels a side
  bool maskable = false;  // full-bleed, for the launcher's mask
};

// The maskable icon's background: the page's background and theme colour, #10142a.
inline constexpr glm::vec4 kIconBackground{16 / 255.0f, 20 / 255.0f, 42 / 255.0f, 1.0f};
// The part of a maskable icon every mask keeps: a circle of this fraction of the side.
inline constexpr float kMaskSafeRadius = 0.4f;

const std::vector<AppIcon>& AppIcons();
std::vector<std::uint8_t> AppIconPng(const AppIcon& icon);

}  // namespace content
