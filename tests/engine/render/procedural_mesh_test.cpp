// The primitive shapes: every one is drawable, closed where it should be, wound so that its
// triangles face the way their normals point, and as large as asked.
#include <string>  // names

#include <gtest/gtest.h>  // tests

#include "engine/render/procedural_mesh.h"  // under test
#include "engine/render/render_checks.h"    // the backends' mesh check

namespace {
struct Shape {
  const char* name;
  glm::vec3 min, max;
};

const Shape kShapes[] = {
    {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"plane", {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
    {"diamond", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
};

TEST(ProceduralMesh, EveryPrimitiveIsDrawableWoundOutwardAndSized) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    auto m = engine::MakePrimitive(s.name);
    ASSERT_TRUE(m);
    EXPECT_EQ(engine::CheckMesh(*m), "");
    ASSERT_FALSE(m->indices.empty());
    EXPECT_GT(m->Version(), 0u);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(m->BoundsMin()[k], s.min[k], 1e-3f);
      EXPECT_NEAR(m->BoundsMax()[k], s.max[k], 1e-3f);
    }
    // Each triangle's geometric normal agrees with its vertices' normals (front faces are
    // those whose normals point at the viewer; the backends cull the rest).
    for (std::size_t t = 0; t + 2 < m->indices.size(); t += 3) {
      const auto& a = m->vertices[m->indices[t]];
      const auto& b = m->vertices[m->indices[t + 1]];
      const auto& c = m->vertices[m->indices[t + 2]];
      const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::length(face) < 1e-6f) continue;  // the sphere's poles
      EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
    }
  }
}

TEST(ProceduralMesh, SizesAndUnknownNames) {
  auto box = engine::MakeBox({2.0f, 4.0f, 6.0f});
  EXPECT_FLOAT_EQ(box->BoundsMax().z, 3.0f);
  EXPECT_NEAR(box->BoundsRadius(), glm::length(glm::vec3(1, 2, 3)), 1e-4f);
  EXPECT_EQ(engine::MakeCylinder(1.0f, 2.0f, 2)->BoundsMax().y, 1.0f);  // too few segments: 3 are used
  EXPECT_EQ(engine::MakePrimitive("teapot"), nullptr);
}
}  // namespace
