// Colour: RGBA as four floats (0..1 for ordinary colours; values above 1 are allowed for glow).
//
// Does: hold a colour distinct from a plain 4-vector, so content can read it from [r,g,b,a]
// or "#rrggbbaa", and convert to and from glm::vec4 for the renderer and the widgets.
// Does not: manage colour spaces; values are used as given.
#pragma once

#include <glm/vec4.hpp>  // conversions

namespace engine {

struct Colour {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Colour() = default;
  constexpr Colour(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
  explicit constexpr Colour(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  constexpr glm::vec4 Vec4() const { return {r, g, b, a}; }
  friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

}  // namespace engine
