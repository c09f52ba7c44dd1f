// The cached world pose: every read after a change answers what the local poses give now. A
// shuffled run of local, world and re-parenting writes on a small tree is checked after each
// write against the pose worked out from the locals alone, with every cache filled before the
// write; then the writers outside the node (destruction, copies, tweens) one by one.
#include <cmath>    // closeness of rotations
#include <cmath>    // closeness of rotations
#include <cstdint>  // the shuffle's state
#include <vector>   // the tree

#include <glm/glm.hpp>             // poses
#include <glm/gtc/quaternion.hpp>  // rotations

#include <gtest/gtest.h>  // tests

#include "engine/reflect/type_registry.h"  // copies
#include "engine/resources/node_copy.h"    // copies
#include "engine/scene/scene.h"            // nodes
#include "engine/tween/tweens.h"           // tween writes

namespace {

// The world matrix from the local poses, walking up without any cache.
glm::mat4 FromLocals(const engine::Node& n) {
  return n.Parent() ? FromLocals(*n.Parent()) * n.LocalMatrix() : n.LocalMatrix();
}
glm::quat RotationFromLocals(const engine::Node& n) {
  return n.Parent() ? RotationFromLocals(*n.Parent()) * n.LocalRotation() : n.LocalRotation();
}
glm::vec3 ScaleFromLocals(const engine::Node& n) {
  return n.Parent() ? ScaleFromLocals(*n.Parent()) * n.LocalScale() : n.LocalScale();
}

void ExpectNearWorld(const glm::vec3& got, const glm::vec3& want, float eps = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

// Every world answer of `n` against the locals.
void ExpectFresh(const engine::Node& n) {
  SCOPED_TRACE(n.Name());
  const glm::mat4 want = FromLocals(n);
  const glm::mat4 got = n.LocalToWorld();
  for (int c = 0; c < 4; ++c) ExpectNearWorld(glm::vec3(got[c]), glm::vec3(want[c]));
  ExpectNearWorld(n.Position(), glm::vec3(want[3]));
  const glm::quat q = RotationFromLocals(n);
  EXPECT_GT(std::fabs(glm::dot(n.Rotation(), q)), 0.9999f);
  ExpectNearWorld(n.Forward(), q * glm::vec3(0, 0, 1));
  ExpectNearWorld(n.LossyScale(), ScaleFromLocals(n));
  const glm::vec3 p{1.0f, -2.0f, 0.5f};
  ExpectNearWorld(n.TransformPoint(p), glm::vec3(want * glm::vec4(p, 1.0f)));
  ExpectNearWorld(n.InverseTransformPoint(glm::vec3(want * glm::vec4(p, 1.0f))), p, 5e-3f);
}

// Reads every cached answer, so a later write must invalidate them.
void FillCaches(const std::vector<engine::Node*>& nodes) {
  for (engine::Node* n : nodes) {
    (void)n->LocalToWorld();
    (void)n->Rotation();
    (void)n->LossyScale();
    (void)n->InverseTransformPoint({0, 0, 0});
  }
}

// A small fixed pseudo-random source, the same on every machine.
class Shuffle {
public:
  uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  float Between(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() % 10000) / 10000.0f; }
  glm::vec3 Vec(float lo, float hi) { return {Between(lo, hi), Between(lo, hi), Between(lo, hi)}; }

private:
  uint32_t state_ = 12345u;
};

TEST(WorldCache, EveryWriteReachesTheNodeAndEverythingBelowIt) {
  engine::Scene scene;
  // root0 / a / b / c, root0 / d, root1 / e / f, g alone
  std::vector<engine::Node*> nodes;
  engine::Node* root0 = scene.CreateNode("root0");
  engine::Node* a = scene.CreateNode("a", root0);
  engine::Node* b = scene.CreateNode("b", a);
  engine::Node* root1 = scene.CreateNode("root1");
  engine::Node* e = scene.CreateNode("e", root1);
  nodes = {root0, a, b, scene.CreateNode("c", b), scene.CreateNode("d", root0), root1, e, scene.CreateNode("f", e),
           scene.CreateNode("g")};
  Shuffle r;
  for (int step = 0; step < 400; ++step) {
    FillCaches(nodes);
    engine::Node* n = nodes[r.Next() % nodes.size()];
    switch (r.Next() % 8) {
      case 0: n->SetLocalPosition(r.Vec(-5, 5)); break;
      case 1: n->SetLocalRotation(glm::quat(r.Vec(-3, 3))); break;
      case 2: n->SetLocalEulerAngles(r.Vec(0, 360)); break;
      case 3: n->SetLocalScale(r.Vec(0.5f, 2.0f)); break;
      case 4: n->SetPosition(r.Vec(-5, 5)); break;
      case 5: n->SetRotation(glm::quat(r.Vec(-3, 3))); break;
      case 6: n->SetEulerAngles(r.Vec(0, 360)); break;
      case 7: {
        // Under another node (refused when it would make a cycle) or to the root, keeping the
        // world pose or the local one; scales stay uniform so a kept pose has no shear.
        engine::Node* to = r.Next() % 4 == 0 ? nullptr : nodes[r.Next() % nodes.size()];
        const bool keep = r.Next() % 2 == 0;
        const glm::vec3 before = n->Position();
        n->SetParent(to, keep);
        if (keep) ExpectNearWorld(n->Position(), before, 5e-3f);
        break;
      }
    }
    if (step % 8 == 7)  // now and then uniform again, so kept poses stay shear-free
      for (engine::Node* m : nodes) m->SetLocalScale(glm::vec3(m->LocalScale().x));
    for (engine::Node* m : nodes) ExpectFresh(*m);
    if (HasFailure()) {
      ADD_FAILURE() << "stale after step " << step;
      return;
    }
  }
}

TEST(WorldCache, DestroyingANodeLeavesItsFormerParentAndSiblingsRight) {
  // Destroyed outside a frame (unlinked at once) and inside one (unlinked at the safe point).
  for (const bool insideFrame : {false, true}) {
    SCOPED_TRACE(insideFrame ? "inside a frame" : "outside a frame");
    engine::Scene scene;
    engine::Node* parent = scene.CreateNode("parent");
    parent->SetLocalPosition({1, 0, 0});
    engine::Node* doomed = scene.CreateNode("doomed", parent);
    doomed->SetLocalPosition({0, 2, 0});
    engine::Node* grandchild = scene.CreateNode("grandchild", doomed);
    engine::Node* sibling = scene.CreateNode("sibling", parent);
    sibling->SetLocalPosition({0, 0, 3});
    FillCaches({parent, doomed, grandchild, sibling});
    engine::Ref<engine::Node> doomedRef(doomed);
    if (insideFrame) {
      struct Destroyer : engine::Behaviour {
        engine::Node* victim = nullptr;
        void OnFrame() override { GetScene().Destroy(victim); }
      };
      auto* d = scene.CreateNode("destroyer")->AddBehaviour<Destroyer>();
      d->victim = doomed;
      scene.RunFirstFrames();
      scene.RunFrames();
    } else {
      scene.Destroy(doomed);
    }
    EXPECT_FALSE(doomedRef.IsAlive());
    EXPECT_EQ(parent->ChildCount(), 1u);
    parent->SetLocalPosition({5, 0, 0});
    ExpectNearWorld(sibling->Position(), {5, 0, 3});
    ExpectFresh(*sibling);
    engine::Node* fresh = scene.CreateNode("fresh", parent);
    ExpectNearWorld(fresh->Position(), {5, 0, 0});
  }
}

TEST(WorldCache, ACopyHasItsOwnPoseUnderItsNewParent) {
  engine::Scene scene;
  engine::Node* holder = scene.CreateNode("holder");
  holder->SetLocalPosition({0, 0, 10});
  engine::Node* card = scene.CreateNode("card", holder);
  card->SetLocalPosition({1, 0, 0});
  engine::Node* icon = scene.CreateNode("icon", card);
  icon->SetLocalPosition({0, 1, 0});
  engine::Node* list = scene.CreateNode("list");
  list->SetLocalEulerAngles({0, 90, 0});
  FillCaches({holder, card, icon, list});

  engine::Node* copy = engine::CopyNode(*card, list, engine::TypeRegistry::Main());
  ASSERT_NE(copy, nullptr);
  engine::Node* copyIcon = copy->FindChild("icon");
  ASSERT_NE(copyIcon, nullptr);
  ExpectNearWorld(copyIcon->Position(), {0, 1, -1});  // the source's local pose, under the list
  ExpectNearWorld(icon->Position(), {1, 1, 10});       // the source did not move
  // Moving the source's parent moves neither the copy nor its child, and the reverse.
  holder->SetLocalPosition({0, 0, 20});
  list->SetLocalPosition({0, 4, 0});
  ExpectNearWorld(copyIcon->Position(), {0, 5, -1});
  ExpectNearWorld(icon->Position(), {1, 1, 20});
  for (engine::Node* n : {holder, card, icon, list, copy, copyIcon}) ExpectFresh(*n);
}

TEST(WorldCache, TweenWritesOnAParentReachItsChildren) {
  engine::Scene scene;
  engine::Tweens& tweens = scene.System<engine::Tweens>();
  engine::Node* rig = scene.CreateNode("rig");
  engine::Node* eye = scene.CreateNode("eye", rig);
  eye->SetLocalPosition({0, 0, 1});
  FillCaches({rig, eye});
  tweens.Move(*rig, {4, 0, 0}, 1.0f)->SetEase(engine::Ease::Linear);
  tweens.Rotate(*rig, glm::vec3(0, 90, 0), 1.0f)->SetEase(engine::Ease::Linear);
  tweens.Step(0.0f);
  tweens.Step(0.5f);
  ExpectFresh(*eye);
  tweens.Step(0.5f);
  ExpectNearWorld(eye->Position(), {5, 0, 0});
  ExpectFresh(*eye);
}

}  // namespace
