// A small rasteriser for the interface's sprites: shapes described by signed distances
// (rounded rectangles, circles, rings, thick segments, convex polygons), each filled with a
// colour or a vertical gradient and blended over what is there, antialiased over one pixel.
// Pictures are straight-alpha RGBA, y down, and are written as PNG (stb_image_write).
//
// Does: exact coverage for straight edges and circles to within a pixel. Does not: text,
// curves other than circles, or clipping to another shape.
#pragma once

#include <cstdint>     // pixels
#include <functional>  // distances and colours
#include <vector>      // pixels, polygons

#include <glm/vec2.hpp>  // points
#include <glm/vec4.hpp>  // colours

namespace content {

class Painter {
public:
  // Signed distance in pixels from a point to a shape's edge: negative inside.
  using Distance = std::function<float(glm::vec2)>;
  // The fill's colour (straight alpha) at a point.
  using Paint = std::function<glm::vec4(glm::vec2)>;

  Painter(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Fill(const Distance& shape, const Paint& paint);
  void Fill(const Distance& shape, glm::vec4 colour);

  // Shapes, in pixels from the top-left corner.
  static Distance RoundedRect(glm::vec2 centre, glm::vec2 half, float radius);
  static Distance Circle(glm::vec2 centre, float radius);
  static Distance Ring(glm::vec2 centre, float radius, float halfWidth);
  static Distance Segment(glm::vec2 a, glm::vec2 b, float halfWidth);
  // A convex polygon with its corners in either order round it.
  static Distance Polygon(std::vector<glm::vec2> corners);
  // A circle squeezed to an ellipse of `half` radii, turned by `degrees`.
  static Distance Ellipse(glm::vec2 centre, glm::vec2 half, float degrees);
  // Shapes cut: inside a and outside b.
  static Distance Cut(Distance a, Distance b);

  // From colour a at the top (y = y0) to b at the bottom (y = y1).
  static Paint Vertical(glm::vec4 a, glm::vec4 b, float y0, float y1);

  glm::vec4 At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  // The picture as PNG file bytes.
  std::vector<std::uint8_t> Png() const;

private:
  int width_, height_;
  std::vector<glm::vec4> pixels_;  // straight alpha
};

}  // namespace content
