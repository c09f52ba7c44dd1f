// Node transforms: world and local pose, Euler angles in degrees, keep-world re-parenting.
#include <gtest/gtest.h>  // tests

#include "engine/scene/scene.h"  // nodes

namespace {

// The tolerance is absolute and applies to each component. Checks on angles pass 1e-3 instead, as
// those values are in degrees and go through a rotation first.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerAnglesRoundTripAndAxes) {
  engine::Scene scene;
  engine::Node* n = scene.CreateNode("n");
  // Compared component by component, so 350 has to come back as 350, not as the equal angle -10.
  const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 200, 350}, {80, 10, 20}, {0, 270, 0}};
  for (const auto& e : cases) {
    n->SetLocalEulerAngles(e);
    ExpectNear(n->LocalEulerAngles(), e, 1e-3f);
  }
  n->SetLocalEulerAngles({0, 90, 0});  // yaw right: forward turns to +x
  ExpectNear(n->Forward(), {1, 0, 0});
  ExpectNear(n->Right(), {0, 0, -1});
  n->SetLocalEulerAngles({0, 0, 90});
  ExpectNear(n->Right(), {0, 1, 0});
}

TEST(Transform, WorldPoseThroughParentsAndKeepWorldReparenting) {
  engine::Scene scene;
  engine::Node* p = scene.CreateNode("p");
  p->SetLocalPosition({10, 0, 0});
  p->SetLocalEulerAngles({0, 90, 0});
  p->SetLocalScale({2, 2, 2});
  engine::Node* c = scene.CreateNode("c", p);
  c->SetLocalPosition({0, 0, 1});
  // The child's (0, 0, 1) is doubled to (0, 0, 2), yawed to (2, 0, 0), then moved by 10 along x.
  ExpectNear(c->Position(), {12, 0, 0});
  ExpectNear(p->TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(p->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  ExpectNear(c->LossyScale(), {2, 2, 2});

  engine::Node* other = scene.CreateNode("other");
  other->SetLocalPosition({0, 5, 0});
  c->SetParent(other, true);
  ExpectNear(c->Position(), {12, 0, 0});
  // The new parent only shifts by 5 in y, so 0 - 5 gives the local y, while the old parent's yaw
  // and scale move into the child.
  ExpectNear(c->LocalPosition(), {12, -5, 0});
  ExpectNear(c->EulerAngles(), {0, 90, 0}, 1e-3f);
  ExpectNear(c->LossyScale(), {2, 2, 2});

  c->SetParent(p, false);  // local pose kept instead
  ExpectNear(c->LocalPosition(), {12, -5, 0});

  // The parent is turned and scaled, so the setter has to undo both: the local position becomes
  // (-1.5, 1, -4.5).
  c->SetPosition({1, 2, 3});
  ExpectNear(c->Position(), {1, 2, 3});
}

}  // namespace
