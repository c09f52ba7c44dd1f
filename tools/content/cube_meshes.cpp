#include "tools/content/cube_meshes.h"

namespace content {
namespace {

glm::vec4 Shade(float v) { return {v, v, v, 1.0f}; }

// A four-sided spike with its base square centred at `base`, `half` across, pointing up.
void Spike(MeshBuilder& m, glm::vec3 base, float half, float height, glm::vec4 side, glm::vec4 tip) {
  const glm::vec3 top = base + glm::vec3(0, height, 0);
  const glm::vec3 c[4] = {base + glm::vec3(-half, 0, -half), base + glm::vec3(half, 0, -half),
                          base + glm::vec3(half, 0, half), base + glm::vec3(-half, 0, half)};
  for (int i = 0; i < 4; ++i) m.Triangle(c[(i + 1) % 4], c[i], top, i % 2 ? side : tip);
}

}  // namespace

MeshBuilder ObstacleMesh(float halfWidth) {
  MeshBuilder m;
  // The material is a dark red and the block darker still, so an obstacle is a dark spiky
  // shape on every theme's road, far darker than the bright pickups (colour-blind players
  // tell them apart by brightness and outline, not by hue).
  const float h = 0.14f;
  m.Box({0, h / 2, 0}, {2 * halfWidth, h, 2 * halfWidth}, Shade(0.45f));
  const float s = halfWidth / 2;
  for (float x : {-s, s})
    for (float z : {-s, s}) Spike(m, {x, h, z}, s * 0.95f, 0.34f, Shade(0.75f), Shade(1.0f));
  Spike(m, {0, h, 0}, s * 0.9f, 0.5f, Shade(0.85f), Shade(1.0f));
  return m;
}

MeshBuilder MarkerMesh(float width, float depth) {
  MeshBuilder m;
  // Three chevrons ">" turned to point forward, each a pair of slanted bars.
  const float half = width / 2, bar = 0.3f, y = 0.02f;
  const int count = 3;
  const float step = depth / count;
  for (int i = 0; i < count; ++i) {
    const float z0 = step * i, tipZ = z0 + step * 0.35f;
    for (float side : {-1.0f, 1.0f}) {
      // Outer end at the side and behind, inner end at the centre and ahead.
      const glm::vec3 a(side * half, y, z0), b(0, y, tipZ);
      const glm::vec3 a2 = a + glm::vec3(0, 0, bar * 2), b2 = b + glm::vec3(0, 0, bar * 2);
      if (side > 0) m.Quad(a, b, b2, a2, Shade(1.0f));
      else m.Quad(a, a2, b2, b, Shade(1.0f));
    }
  }
  return m;
}

}  // namespace content
