// The interface's sprites, drawn by the sprite writer (tools/write_sprites.cpp) into the
// generated asset folder at build time, as "Sprites/<name>.png". Each is drawn at twice the
// canvas size of the widget that shows it (the canvas is laid out at 540 x 960 and shown up to
// twice that), so the screens ask for a size and the sprite has that shape exactly; buttons,
// panels, bars and icons are white and grey so that the widget's colour tints them, the logo
// and the badge carry colours of their own.
#pragma once

#include <cstdint>  // PNG bytes
#include <string>   // names
#include <vector>   // the list

#include <glm/vec2.hpp>  // where the logo goes

namespace content {

class Painter;

struct SpriteSize {
  std::string name;     // resource path "Sprites/<name>"
  int width, height;    // canvas units of the widget; the picture is twice as large
};

const std::vector<SpriteSize>& Sprites();
// The sprite drawn, as PNG file bytes; empty for a name not in the list.
std::vector<std::uint8_t> SpritePng(const std::string& name);
// The logo (a record under a skate blade, a note rising from it) in the square of side `size`
// whose top-left corner is `at`; the page's icons draw it too.
void DrawLogo(Painter& p, glm::vec2 at, float size);

}  // namespace content
