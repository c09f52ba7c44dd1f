/*
 * Draws antialiased sprites by testing each pixel's centre against a function that gives its
 * distance to a shape's edge. The static factories return closures holding copies of their
 * arguments, so shapes and gradients can be built, combined and kept without a canvas. Fill turns
 * distance into coverage and blends the paint in, so later fills lie over earlier ones. Png
 * converts the float canvas to bytes without changing it, so drawing may go on afterwards.
 */
#include "tools/content/painter.h"

#include <algorithm>  // clamp, max, min
#include <cmath>      // sqrt, cos, sin

#include <glm/geometric.hpp>  // length, dot
#include <glm/vec3.hpp>       // blending colours

#include <stb_image_write.h>  // PNG encoding (the implementation is in Debian's libstb)

namespace content {

Painter::Painter(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), glm::vec4(0.0f)) {}

void Painter::Fill(const Distance& shape, const Paint& paint) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const glm::vec2 p(x + 0.5f, y + 0.5f);
      // Coverage falls from 1 at half a pixel inside the edge to 0 at half a pixel outside; a
      // centre exactly on the edge gets 0.5.
      const float cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
      if (cover <= 0.0f) continue;
      const glm::vec4 c = paint(p);
      const float a = c.a * cover;
      glm::vec4& d = pixels_[static_cast<std::size_t>(y * width_ + x)];
      // "Over" in straight alpha.
      const float out = a + d.a * (1.0f - a);
      // A clear paint on a clear pixel would otherwise divide by zero below.
      if (out <= 0.0f) continue;
      const glm::vec3 rgb = (glm::vec3(c) * a + glm::vec3(d) * d.a * (1.0f - a)) / out;
      d = glm::vec4(rgb, out);
    }
  }
}

void Painter::Fill(const Distance& shape, glm::vec4 colour) {
  Fill(shape, [colour](glm::vec2) { return colour; });
}

Painter::Distance Painter::RoundedRect(glm::vec2 centre, glm::vec2 half, float radius) {
  return [=](glm::vec2 p) {
    // Taking the absolute value folds the four corners into one, and q is then measured from the
    // centre of that corner's arc.
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

Painter::Distance Painter::Circle(glm::vec2 centre, float radius) {
  return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

Painter::Distance Painter::Ring(glm::vec2 centre, float radius, float halfWidth) {
  return [=](glm::vec2 p) { return std::fabs(glm::length(p - centre) - radius) - halfWidth; };
}

Painter::Distance Painter::Segment(glm::vec2 a, glm::vec2 b, float halfWidth) {
  return [=](glm::vec2 p) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t)) - halfWidth;
  };
}

Painter::Distance Painter::Polygon(std::vector<glm::vec2> corners) {
  // Each edge's outward normal, whichever way round the corners are given.
  glm::vec2 mid(0.0f);
  for (const glm::vec2& c : corners) mid += c;
  mid /= static_cast<float>(corners.size());
  return [=](glm::vec2 p) {
    float d = -1e9f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const glm::vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
      glm::vec2 n = glm::normalize(glm::vec2(b.y - a.y, a.x - b.x));
      // The corners' average lies inside a convex shape, so a normal pointing towards it is
      // flipped.
      if (glm::dot(n, mid - a) > 0) n = -n;
      // A point is inside only when it is behind every edge, hence the maximum. Diagonally beyond
      // a corner this is less than the true distance, which keeps corners sharp.
      d = std::max(d, glm::dot(p - a, n));
    }
    return d;
  };
}

Painter::Distance Painter::Ellipse(glm::vec2 centre, glm::vec2 half, float degrees) {
  const float r = degrees * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
  const float scale = std::min(half.x, half.y);
  return [=](glm::vec2 p) {
    const glm::vec2 d = p - centre;
    // Turns the point back by the angle, so that the radii line up with the axes. With radii 20
    // and 10, a point 22 along the long axis then gives (1.1 - 1) * 10 = 1.
    const glm::vec2 q(d.x * c + d.y * s, -d.x * s + d.y * c);
    // A scaled circle's distance, brought back to pixels by the smaller radius: close enough
    // for round shapes of small eccentricity.
    return (glm::length(q / half) - 1.0f) * scale;
  };
}

Painter::Distance Painter::Cut(Distance a, Distance b) {
  // Negating b swaps its inside and outside, and the maximum is negative only where both
  // conditions hold.
  return [=](glm::vec2 p) { return std::max(a(p), -b(p)); };
}

Painter::Paint Painter::Vertical(glm::vec4 a, glm::vec4 b, float y0, float y1) {
  return [=](glm::vec2 p) {
    const float t = std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f);
    return a + (b - a) * t;
  };
}

std::vector<std::uint8_t> Painter::Png() const {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(pixels_.size() * 4);
  for (const glm::vec4& p : pixels_)
    for (int c = 0; c < 4; ++c) rgba.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(p[c], 0.0f, 1.0f) * 255.0f)));
  std::vector<std::uint8_t> out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
      },
      &out, width_, height_, 4, rgba.data(), width_ * 4);
  return out;
}

}  // namespace content
