// The behaviours below a node without its own.
#include <gtest/gtest.h>  // tests

#include "engine/scene/scene.h"                  // nodes
#include "game/framework/expand/zintra_expand.h" // under test

namespace {
class Mark : public engine::Behaviour {
public:
  int id = 0;
};

// Two levels deep, so that depth-first (a, its child, then b) and breadth-first differ.
TEST(ZintraExpand, DropsTheNodesOwnGoesDepthFirstAndSkipsHiddenBranches) {
  engine::Scene scene;
  engine::Node* root = scene.CreateNode("root");
  engine::Node* a = scene.CreateNode("a", root);
  engine::Node* underA = scene.CreateNode("under a", a);
  engine::Node* hidden = scene.CreateNode("hidden", root);
  engine::Node* underHidden = scene.CreateNode("under hidden", hidden);
  engine::Node* b = scene.CreateNode("b", root);
  int next = 0;
  for (engine::Node* n : {root, a, underA, hidden, underHidden, b}) n->AddBehaviour<Mark>()->id = next++;
  hidden->SetShown(false);
  std::vector<int> ids;
  for (Mark* m : Expand::ZintraExpand::GetComponentsInChildrenWithoutSelf<Mark>(*root)) ids.push_back(m->id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 5}));
}

}  // namespace
