// Rotations written as Euler angles wait as angles until read; every answer must be, bit for
// bit, the one converting at the write gives. Each case runs the same steps on two twin
// scenes: one writes the angles, the other the quaternion they make, at once and brought
// under the parent by hand; then the two must agree exactly. And the scene's list of waiting
// nodes must stay right while nodes die, are written again or are written by quaternion.
#include <algorithm>  // the dead ones
#include <cstring>    // comparing bits
#include <string>     // case names
#include <vector>     // steps, nodes

#include <glm/glm.hpp>             // poses
#include <glm/gtc/quaternion.hpp>  // rotations

#include <gtest/gtest.h>  // tests

#include "engine/scene/scene.h"  // nodes

namespace rotation_by_angles_test {

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// parent (turned and placed) / node / child, and another parent to move the node under.
struct Twin {
  engine::Scene scene;
  engine::Node* parent = scene.CreateNode("parent");
  engine::Node* node = scene.CreateNode("node", parent);
  engine::Node* child = scene.CreateNode("child", node);
  engine::Node* other = scene.CreateNode("other");
  Twin() {
    parent->SetLocalPosition({1.0f, 2.0f, 3.0f});
    parent->SetLocalRotation(glm::quat(glm::vec3(0.3f, -1.1f, 0.2f)));
    parent->SetLocalScale(glm::vec3(2.0f));
    child->SetLocalPosition({0.0f, 0.5f, 1.0f});
    other->SetLocalRotation(glm::quat(glm::vec3(-0.4f, 2.0f, 0.1f)));
    other->SetLocalPosition({-3.0f, 0.0f, 7.0f});
  }
};

enum class Step {
  WorldAngles,          // node: world Euler angles
  WorldAngles2,         // the same with other angles
  LocalAngles,          // node: local Euler angles
  WorldQuaternion,      // node: a world rotation as a quaternion
  LocalQuaternion,      // node: a local rotation as a quaternion
  TurnParent,           // the parent turns
  MoveParent,           // the parent moves
  UnderOtherKeepLocal,  // the node goes under the other parent, its local pose kept
  UnderOtherKeepWorld,  // ... its world pose kept
  ToRootKeepWorld,      // the node becomes a root, its world pose kept
  ReadChild,            // the child's world pose is read
  SceneTurnsWaiting,    // the scene turns every waiting rotation
};

const glm::vec3 kAngles{20.0f, 135.0f, -10.0f};
const glm::vec3 kAngles2{0.0f, 301.5f, 0.0f};

// A world rotation written through the local setter, the parent's world rotation inverted
// here: the same arithmetic as the world setter, without its cached inverse.
void SetWorldRotationByHand(engine::Node& n, const glm::quat& q) {
  n.SetLocalRotation(n.Parent() ? glm::inverse(n.Parent()->Rotation()) * q : q);
}

// On the twin under test through the node's setters; on the other at once, by hand.
void Do(Twin& t, Step s, bool underTest) {
  switch (s) {
    case Step::WorldAngles:
    case Step::WorldAngles2: {
      const glm::vec3 a = s == Step::WorldAngles ? kAngles : kAngles2;
      if (underTest) t.node->SetEulerAngles(a);
      else SetWorldRotationByHand(*t.node, engine::EulerToRotation(a));
      break;
    }
    case Step::LocalAngles:
      // The twin reads them back at once, so they are converted at the write.
      t.node->SetLocalEulerAngles(kAngles2);
      if (!underTest) (void)t.node->LocalRotation();
      break;
    case Step::WorldQuaternion: {
      const glm::quat q(glm::vec3(1.0f, 0.5f, -0.25f));
      if (underTest) t.node->SetRotation(q);
      else SetWorldRotationByHand(*t.node, q);
      break;
    }
    case Step::LocalQuaternion: t.node->SetLocalRotation(glm::quat(glm::vec3(-0.7f, 0.1f, 0.9f))); break;
    case Step::TurnParent: t.parent->SetLocalEulerAngles({-30.0f, 10.0f, 45.0f}); break;
    case Step::MoveParent: t.parent->SetPosition({4.0f, -1.0f, 0.5f}); break;
    case Step::UnderOtherKeepLocal: t.node->SetParent(t.other, false); break;
    case Step::UnderOtherKeepWorld: t.node->SetParent(t.other, true); break;
    case Step::ToRootKeepWorld: t.node->SetParent(nullptr, true); break;
    case Step::ReadChild: (void)t.child->LocalToWorld(); break;
    case Step::SceneTurnsWaiting: t.scene.ApplyPendingRotations(); break;
  }
}

TEST(RotationByAngles, AnswersWhatConvertingAtTheWriteGives) {
  struct Case {
    std::string name;
    std::vector<Step> steps;
  };
  using S = Step;
  const std::vector<Case> cases = {
      {"under a turned parent", {S::WorldAngles}},
      {"as a root", {S::ToRootKeepWorld, S::WorldAngles}},
      {"the parent turns after the write", {S::WorldAngles, S::TurnParent}},
      {"the parent moves and turns after the write", {S::ReadChild, S::WorldAngles, S::MoveParent, S::TurnParent}},
      {"written again after the parent turned", {S::WorldAngles, S::ReadChild, S::TurnParent, S::WorldAngles2}},
      {"written again, the parent turned unread", {S::WorldAngles, S::TurnParent, S::WorldAngles2, S::TurnParent}},
      {"written twice", {S::WorldAngles, S::WorldAngles2}},
      {"moved under another parent, local pose kept", {S::WorldAngles, S::UnderOtherKeepLocal}},
      {"moved under another parent, world pose kept", {S::WorldAngles, S::UnderOtherKeepWorld, S::TurnParent}},
      {"written under the other parent", {S::UnderOtherKeepLocal, S::ReadChild, S::WorldAngles}},
      {"a local quaternion after the angles", {S::WorldAngles, S::LocalQuaternion, S::TurnParent}},
      {"a world quaternion after the angles", {S::WorldAngles, S::WorldQuaternion, S::TurnParent}},
      {"a world quaternion again after the parent turned", {S::WorldQuaternion, S::TurnParent, S::WorldQuaternion}},
      {"local angles after world ones", {S::WorldAngles, S::LocalAngles, S::TurnParent}},
      {"world angles after local ones", {S::LocalAngles, S::ReadChild, S::WorldAngles2}},
      {"the scene turns them, then the parent turns", {S::WorldAngles, S::SceneTurnsWaiting, S::TurnParent}},
      {"the scene turns them after a quaternion", {S::WorldAngles, S::LocalQuaternion, S::SceneTurnsWaiting}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Twin waiting, atOnce;
    for (Step s : c.steps) {
      Do(waiting, s, true);
      Do(atOnce, s, false);
    }
    EXPECT_TRUE(SameBits(waiting.node->LocalRotation(), atOnce.node->LocalRotation()));
    EXPECT_TRUE(SameBits(waiting.node->Rotation(), atOnce.node->Rotation()));
    EXPECT_TRUE(SameBits(waiting.node->LocalToWorld(), atOnce.node->LocalToWorld()));
    EXPECT_TRUE(SameBits(waiting.child->LocalToWorld(), atOnce.child->LocalToWorld()));
    EXPECT_TRUE(SameBits(waiting.node->EulerAngles(), atOnce.node->EulerAngles()));
  }
}

TEST(RotationByAngles, LocalAnglesAreTheQuaternionTheyMake) {
  for (const glm::vec3& a : {glm::vec3(0.0f), glm::vec3(0.0f, 90.0f, 0.0f), kAngles, glm::vec3(-400.0f, 7.5f, 1e-3f)}) {
    SCOPED_TRACE(a.x + a.y + a.z);
    engine::Scene scene;
    engine::Node* n = scene.CreateNode("n", scene.CreateNode("p"));
    n->SetLocalEulerAngles(a);
    n->Parent()->SetLocalEulerAngles({10.0f, 20.0f, 30.0f});
    EXPECT_TRUE(SameBits(n->LocalRotation(), engine::EulerToRotation(a)));
  }
}

// Many nodes waiting, some destroyed (outside a frame and inside one), some written by
// quaternion, some written again; new nodes made where the dead ones were. After the scene
// turns what waits, every node answers its last write.
TEST(RotationByAngles, TheWaitingListStaysRightAsNodesDieAndAreWrittenAgain) {
  struct Killer : engine::Behaviour {
    std::vector<engine::Node*> victims;
    void OnFrame() override {
      for (engine::Node* v : victims) GetScene().Destroy(v);
      victims.clear();
    }
  };
  engine::Scene scene;
  engine::Node* parent = scene.CreateNode("parent");
  parent->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
  auto* killer = scene.CreateNode("killer")->AddBehaviour<Killer>();
  std::vector<engine::Node*> nodes;
  for (int i = 0; i < 12; ++i) nodes.push_back(scene.CreateNode("n" + std::to_string(i), i % 2 ? parent : nullptr));
  auto angles = [](int i) { return glm::vec3(0.0f, 10.0f * static_cast<float>(i) + 5.0f, 0.0f); };
  for (int i = 0; i < 12; ++i) nodes[static_cast<std::size_t>(i)]->SetEulerAngles(angles(i));

  // The first, a middle one and the last written die outside a frame; two more inside one.
  for (int i : {0, 5, 11}) scene.Destroy(nodes[static_cast<std::size_t>(i)]);
  killer->victims = {nodes[3], nodes[8]};
  scene.RunFirstFrames();
  scene.RunFrames();
  scene.FlushDestroyed();
  const std::vector<int> dead = {0, 3, 5, 8, 11};

  // Nodes made now may take the dead ones' memory: they must not be turned by old angles.
  std::vector<engine::Node*> fresh;
  for (int i = 0; i < 5; ++i) {
    fresh.push_back(scene.CreateNode("fresh", parent));
    fresh.back()->SetLocalRotation(glm::quat(glm::vec3(0.1f * static_cast<float>(i), 0.0f, 0.0f)));
  }
  nodes[1]->SetLocalRotation(glm::quat(glm::vec3(0.0f, 0.0f, 1.0f)));  // waiting angles dropped
  nodes[2]->SetEulerAngles(angles(20));                                // written again
  nodes[6]->SetLocalEulerAngles(angles(21));                           // written again, locally
  scene.ApplyPendingRotations();

  // Node i's local rotation from world angles number a, converted at once.
  auto world = [&](int i, int a) {
    const glm::quat q = engine::EulerToRotation(angles(a));
    return nodes[static_cast<std::size_t>(i)]->Parent() ? glm::normalize(glm::inverse(parent->Rotation()) * q)
                                                         : glm::normalize(q);
  };
  for (int i = 0; i < 12; ++i) {
    if (std::find(dead.begin(), dead.end(), i) != dead.end()) continue;
    SCOPED_TRACE(i);
    const engine::Node* n = nodes[static_cast<std::size_t>(i)];
    glm::quat want = world(i, i);
    if (i == 1) want = glm::normalize(glm::quat(glm::vec3(0.0f, 0.0f, 1.0f)));
    if (i == 2) want = world(2, 20);
    if (i == 6) want = engine::EulerToRotation(angles(21));
    EXPECT_TRUE(SameBits(n->LocalRotation(), want));
  }
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(SameBits(fresh[static_cast<std::size_t>(i)]->LocalRotation(),
                         glm::normalize(glm::quat(glm::vec3(0.1f * static_cast<float>(i), 0.0f, 0.0f)))));
  // Waiting again when the scene goes: it takes them with it.
  nodes[4]->SetEulerAngles(angles(4));
  fresh[0]->SetLocalEulerAngles(angles(4));
}

}  // namespace rotation_by_angles_test
