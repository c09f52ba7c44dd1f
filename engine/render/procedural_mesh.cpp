/*
 * Builds each shape by appending to a fresh Mesh through a few helpers, then passes it to Finish,
 * which computes the bounds. The helpers take their base index from the current vertex count, so
 * they can be called one after another on the same mesh, as the cylinder does for its side and two
 * caps. Triangles run counter-clockwise seen from outside, and a new face must keep to that.
 * Vertices are repeated wherever a normal or texture coordinate has to differ at one position.
 */
#include "engine/render/procedural_mesh.h"

#include <algorithm>  // max
#include <cmath>      // sin, cos
#include <cstdint>    // indices

#include <glm/geometric.hpp>  // cross, normalize

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

// Takes the corners as bottom left, bottom right, top right, top left seen from the front, and
// splits the quad along a-c. The normal n is stored as given, so it must agree with that order.
void AddQuad(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
             const glm::vec3& n) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0, 1}});
  m.vertices.push_back({b, n, {1, 1}});
  m.vertices.push_back({c, n, {1, 0}});
  m.vertices.push_back({d, n, {0, 0}});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// The normal comes from the winding: a, b, c must be counter-clockwise from outside or the face is
// lit from the wrong side. The three points must not lie on one line, since the cross product
// would then be zero.
void AddFlatTriangle(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0.5f, 0}});
  m.vertices.push_back({b, n, {0, 1}});
  m.vertices.push_back({c, n, {1, 1}});
  for (std::uint32_t i : {0u, 1u, 2u}) m.indices.push_back(base + i);
}

// Has to come last, because the bounds are taken from the vertices present at this moment.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
  m->Changed();
  return m;
}

// A disc at height y facing up or down.
void AddCap(Mesh& m, float radius, float y, int segments, bool up) {
  const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
  const auto centre = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  // Runs one past the last segment, so the first rim point is repeated and the triangle loop can
  // use a + 1 without wrapping: 24 segments give 25 rim points plus the centre.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n,
                          {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  for (int i = 0; i < segments; ++i) {
    const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(i), b = a + 1;
    // Growing angles turn from +x towards +z, which is clockwise seen from above, so the upward
    // cap swaps a and b.
    if (up) {
      m.indices.insert(m.indices.end(), {centre, b, a});
    } else {
      m.indices.insert(m.indices.end(), {centre, a, b});
    }
  }
}

// The side of a cylinder or cone: bottom radius r0 at -h/2, top radius r1 at +h/2.
void AddSide(Mesh& m, float r0, float r1, float h, int segments) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  // Tilts the normal to stand square on the side. A cone of radius 0.5 and height 1 has slope 0.5:
  // (1, 0.5) against the side's direction (-0.5, 1) gives 0. Equal radii give 0, a level normal. h
  // must not be zero.
  const float slope = (r0 - r1) / h;
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    const float a = 2 * kPi * u;
    const float c = std::cos(a), s = std::sin(a);
    const glm::vec3 n = glm::normalize(glm::vec3(c, slope, s));
    m.vertices.push_back({{r0 * c, -h / 2, r0 * s}, n, {u, 1}});
    m.vertices.push_back({{r1 * c, h / 2, r1 * s}, n, {u, 0}});
  }
  for (int i = 0; i < segments; ++i) {
    // Vertices lie in bottom, top pairs, so the next column starts 2 further on. The last column
    // repeats the first position with u = 1, which keeps the texture from running backwards across
    // the seam.
    const std::uint32_t b0 = base + 2 * static_cast<std::uint32_t>(i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    m.indices.insert(m.indices.end(), {b0, t0, t1, b0, t1, b1});
  }
}
}  // namespace

std::shared_ptr<Mesh> MakeBox(const glm::vec3& size) {
  auto m = std::make_shared<Mesh>();
  const glm::vec3 h = size * 0.5f;
  // Each face counter-clockwise seen from outside.
  AddQuad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
  AddQuad(*m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
  AddQuad(*m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
  AddQuad(*m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
  AddQuad(*m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
  AddQuad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
  return Finish(m);
}

std::shared_ptr<Mesh> MakePlane(float width, float depth) {
  auto m = std::make_shared<Mesh>();
  const float x = width / 2, z = depth / 2;
  AddQuad(*m, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {-x, 0, -z}, {0, 1, 0});
  return Finish(m);
}

std::shared_ptr<Mesh> MakeDiamond(const glm::vec3& size) {
  auto m = std::make_shared<Mesh>();
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 top(0, h.y, 0), bottom(0, -h.y, 0);
  // Ordered so that top, a, b is counter-clockwise from outside; the lower half swaps a and b for
  // the same reason. Eight triangles with their own corners make 24 vertices.
  const glm::vec3 ring[4] = {{h.x, 0, 0}, {0, 0, -h.z}, {-h.x, 0, 0}, {0, 0, h.z}};
  for (int i = 0; i < 4; ++i) {
    const glm::vec3& a = ring[i];
    const glm::vec3& b = ring[(i + 1) % 4];
    AddFlatTriangle(*m, top, a, b);
    AddFlatTriangle(*m, bottom, b, a);
  }
  return Finish(m);
}

std::shared_ptr<Mesh> MakeCone(float radius, float height, int segments) {
  // Fewer than three segments enclose no area, and zero would divide by zero in the helpers.
  segments = std::max(segments, 3);
  auto m = std::make_shared<Mesh>();
  // With a top radius of 0 the top ring collapses into the tip, but each column keeps its own
  // normal there, so the shading stays round.
  AddSide(*m, radius, 0.0f, height, segments);
  AddCap(*m, radius, -height / 2, segments, false);
  return Finish(m);
}

std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  auto m = std::make_shared<Mesh>();
  AddSide(*m, radius, radius, height, segments);
  AddCap(*m, radius, height / 2, segments, true);
  AddCap(*m, radius, -height / 2, segments, false);
  return Finish(m);
}

std::shared_ptr<Mesh> MakeSphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto m = std::make_shared<Mesh>();
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float phi = kPi * v;  // 0 at the top
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float theta = 2 * kPi * u;
      const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      m->vertices.push_back({n * radius, n, {u, v}});
    }
  }
  // Vertices per ring, counting the repeated seam column: the default 24 by 16 sphere has 25 * 17
  // = 425 vertices.
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      const std::uint32_t b = a + row;
      // At the two poles a whole ring shares one point, so one triangle of each pair there has no
      // area and draws nothing.
      m->indices.insert(m->indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
  }
  return Finish(m);
}

// The match is exact and case-sensitive.
std::shared_ptr<Mesh> MakePrimitive(const std::string& name) {
  if (name == "box") return MakeBox();
  if (name == "plane") return MakePlane();
  if (name == "diamond") return MakeDiamond();
  if (name == "cone") return MakeCone();
  if (name == "cylinder") return MakeCylinder();
  if (name == "sphere") return MakeSphere();
  return nullptr;
}

}  // namespace engine
