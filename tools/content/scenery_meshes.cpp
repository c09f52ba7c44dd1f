#include "tools/content/scenery_meshes.h"

#include <cmath>    // sin, cos
#include <numbers>  // pi
#include <random>   // the spires' places

namespace content {
namespace {

glm::vec4 SceneryShade(float v) { return {v, v, v, 1.0f}; }

// A cone of `sides` faces on a base circle of `radius` round `base`, `height` tall; the faces
// alternate two shades so its shape reads without smooth lighting.
void Spire(MeshBuilder& m, glm::vec3 base, float radius, float height, int sides, float shade) {
  const glm::vec3 top = base + glm::vec3(0, height, 0);
  for (int k = 0; k < sides; ++k) {
    const double a0 = 2 * std::numbers::pi * k / sides, a1 = 2 * std::numbers::pi * (k + 1) / sides;
    const glm::vec3 c0 = base + glm::vec3(radius * std::cos(a0), 0, radius * std::sin(a0));
    const glm::vec3 c1 = base + glm::vec3(radius * std::cos(a1), 0, radius * std::sin(a1));
    m.Triangle(c1, c0, top, SceneryShade(k % 2 ? shade : shade * 0.82f));
  }
}

}  // namespace

MeshBuilder GroundTileMesh(float size, float clearance, unsigned seed) {
  MeshBuilder m;
  // The ground in cells a quarter of the tile across: the fog is worked out at the vertices.
  const float h = size / 2;
  const int cells = 4;
  const float cell = size / cells;
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      const float x0 = -h + i * cell, x1 = x0 + cell, z0 = -h + j * cell, z1 = z0 + cell;
      m.Quad({x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {x0, 0, z0}, SceneryShade(0.3f));
    }
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Clusters of spires: a tall one with smaller ones round it, as rocks or crystals grow.
  const int clusters = 7;
  for (int c = 0; c < clusters; ++c) {
    // One random draw a statement: the order of a call's arguments is up to the compiler.
    const float x = (unit(random) - 0.5f) * (size - 6);
    const float z = (unit(random) - 0.5f) * (size - 6);
    const glm::vec3 centre(x, 0, z);
    const int count = 2 + static_cast<int>(unit(random) * 3);
    for (int i = 0; i < count; ++i) {
      const float height = clearance * (i == 0 ? 0.7f + 0.3f * unit(random) : 0.25f + 0.35f * unit(random));
      const float radius = height * (0.22f + 0.12f * unit(random));
      const float angle = unit(random) * 6.2831853f, reach = i == 0 ? 0.0f : 1.0f + 1.5f * unit(random);
      const glm::vec3 at = centre + glm::vec3(reach * std::cos(angle), 0, reach * std::sin(angle));
      Spire(m, at, radius, height, 6, 0.75f + 0.25f * unit(random));
    }
  }
  return m;
}

MeshBuilder FinishGateMesh(float halfWidth) {
  MeshBuilder m;
  const float post = 0.3f, height = 3.4f, span = halfWidth + 0.5f, beam = 0.55f;
  // Two posts beside the road and a beam across it.
  for (float side : {-1.0f, 1.0f}) m.Box({side * span, height / 2 - 0.3f, 0}, {post, height + 0.6f, post}, SceneryShade(1.0f));
  m.Box({0, height, 0}, {2 * span + post, beam, post}, SceneryShade(0.85f));
  // The chequered banner on the beam's face toward the runner and on its back.
  m.Use(1);
  const int across = 14, down = 2;
  const float cell = (2 * span - post) / across, top = height + beam / 2 - 0.04f, z = post / 2 + 0.01f;
  for (int i = 0; i < across; ++i)
    for (int j = 0; j < down; ++j) {
      const float x0 = -span + post / 2 + i * cell, x1 = x0 + cell;
      const float y1 = top - j * (beam - 0.08f) / down, y0 = y1 - (beam - 0.08f) / down;
      const glm::vec4 c = SceneryShade((i + j) % 2 ? 0.12f : 1.0f);
      m.Quad({x1, y0, -z}, {x0, y0, -z}, {x0, y1, -z}, {x1, y1, -z}, c);  // facing -z, toward the runner
      m.Quad({x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, c);      // facing +z
    }
  return m;
}

}  // namespace content
