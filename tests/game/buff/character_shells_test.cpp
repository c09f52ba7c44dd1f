// The character shells find their sibling parts when created.
#include <gtest/gtest.h>  // tests

#include "engine/scene/scene.h"                    // nodes
#include "game/framework/buff/character_shells.h"  // under test

namespace Vantro::Game {
namespace {

// Attaches the character parts to one hidden node, shows it, and checks that each part then points
// to its siblings. Showing is what creates the parts, so it must come after the last one is
// attached.
TEST(CharacterShells, CreationFindsThePartsOnTheOwnNode) {
  engine::Scene scene;
  engine::Node* node = scene.CreateNode("Player");
  node->SetShown(false);  // every part is attached before any is created
  auto* player = node->AddBehaviour<PlayerAttack>();
  auto* model = node->AddBehaviour<CharacterModel>();
  auto* attack = node->AddBehaviour<CharacterAttack>();
  auto* move = node->AddBehaviour<CharacterMove>();
  auto* buff = node->AddBehaviour<CharacterBuff>();
  auto* ai = node->AddBehaviour<AIMove>();
  node->SetShown(true);

  for (CharacterBase* part : {static_cast<CharacterBase*>(player), static_cast<CharacterBase*>(attack),
                              static_cast<CharacterBase*>(ai)}) {
    EXPECT_EQ(part->Model, model);
    // The CharacterAttack finds itself here, and it is chosen although PlayerAttack was attached
    // earlier.
    EXPECT_EQ(part->Attack, attack);
    EXPECT_EQ(part->Move, move);
    EXPECT_EQ(part->Buff, buff);
  }

  // This node is shown from the start, so creation finds no siblings, and the part's own
  // PlayerBuff does not fill Buff.
  auto* alone = scene.CreateNode("Alone")->AddBehaviour<PlayerBuff>();
  EXPECT_EQ(alone->Model, nullptr);
  EXPECT_EQ(alone->Attack, nullptr);
  EXPECT_EQ(alone->Move, nullptr);
  EXPECT_EQ(alone->Buff, nullptr);
}

}  // namespace
}  // namespace Vantro::Game
