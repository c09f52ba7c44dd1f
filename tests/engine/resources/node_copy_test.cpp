/*
 * Builds a small node tree, copies it under a new parent with engine::CopyNode and compares the
 * copy with its source. The class registration, made during static initialization, decides which
 * fields travel, so one behaviour has registered fields plus one left out, and a second behaviour
 * has no registration. References are followed both ways: one into the copied subtree must land in
 * the copy, one out of it must still reach the same node.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/reflect/class_builder.h"
#include "engine/resources/node_copy.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/fixture_types.h"

namespace {

class CopyProbe : public engine::Behaviour {
public:
  int Count = 0;
  engine::Node* Target = nullptr;
  CopyProbe* Peer = nullptr;
  int hidden = 0;  // not registered: starts fresh in a copy
  glm::vec2 Offset{0.0f};                 // a value no boxed value holds
  std::vector<std::string> Names;
};
class CopyStranger : public engine::Behaviour {};  // never registered

const bool registeredCopyFixtures = testing_support::AddRegistration(1, [](engine::TypeRegistry& r) {
  engine::RegisterClass<CopyProbe>(r, "CopyProbe", "CopyFixture")
      .Field("Count", &CopyProbe::Count)
      .Field("Target", &CopyProbe::Target)
      .Field("Peer", &CopyProbe::Peer)
      .Field("Offset", &CopyProbe::Offset)
      .Field("Names", &CopyProbe::Names);
});

}  // namespace

TEST(NodeCopy, CopiesTheSubtreeAndPointsInnerReferencesAtTheCopy) {
  engine::Scene scene;
  engine::Node* outside = scene.CreateNode("Outside");
  engine::Node* card = scene.CreateNode("Card");
  card->SetTag("card");
  card->SetLocalPosition({1, 2, 3});
  engine::Node* label = scene.CreateNode("Label", card);
  engine::Node* icon = scene.CreateNode("Icon", card);
  icon->SetShown(false);
  auto* probe = card->AddBehaviour<CopyProbe>();
  auto* peer = label->AddBehaviour<CopyProbe>();
  probe->Count = 7;
  probe->Target = label;
  probe->Peer = peer;
  probe->hidden = 9;
  probe->Offset = {3, -4};
  probe->Names = {"a", "b"};
  peer->Target = outside;
  // Without a registry entry this behaviour is not carried over: the copy goes on without it, and
  // the one error line names the node it sat on, Card.
  card->AddBehaviour<CopyStranger>();

  // Opened after the source tree is built, so messages from building it cannot enter the error
  // count below.
  engine::LogCapture log;
  engine::Node* list = scene.CreateNode("List");
  engine::Node* copy = engine::CopyNode(*card, list, engine::TypeRegistry::Main());

  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), list);
  EXPECT_EQ(copy->Tag(), "card");
  EXPECT_EQ(copy->LocalPosition(), glm::vec3(1, 2, 3));
  ASSERT_EQ(copy->ChildCount(), 2u);
  EXPECT_TRUE(copy->ShownInHierarchy());
  // Child 1 is Icon, created after Label; its own hidden flag must travel although the card above
  // it is shown.
  EXPECT_FALSE(copy->Child(1)->ShownSelf());
  auto* copied = copy->GetBehaviour<CopyProbe>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, probe);
  EXPECT_EQ(copied->Count, 7);
  EXPECT_EQ(copied->hidden, 0);
  EXPECT_EQ(copied->Offset, glm::vec2(3, -4));
  EXPECT_EQ(copied->Names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(copied->Target, copy->Child(0));                       // inside: the copy's own
  EXPECT_EQ(copied->Peer, copy->Child(0)->GetBehaviour<CopyProbe>());
  EXPECT_EQ(copy->Child(0)->GetBehaviour<CopyProbe>()->Target, outside);  // outside: shared
  EXPECT_EQ(copy->GetBehaviour<CopyStranger>(), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("RES: [Card]"), std::string::npos);
  EXPECT_EQ(probe->Target, label);  // the source is untouched
}
