#include "game/framework/buff/character_base.h"

#include "engine/scene/node.h"                     // behaviours on the node
#include "game/framework/buff/character_shells.h"  // the parts looked for

namespace Vantro::Game {

void CharacterBase::OnCreate() {
  engine::Node* node = GetNode();
  if (!node) return;
  Model = node->GetBehaviour<CharacterModel>();
  Attack = node->GetBehaviour<CharacterAttack>();
  Move = node->GetBehaviour<CharacterMove>();
  Buff = node->GetBehaviour<CharacterBuff>();
}

}  // namespace Vantro::Game
