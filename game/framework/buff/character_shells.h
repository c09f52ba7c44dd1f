// The character shells: empty parts of AI and player characters, meant to carry a
// BuffManager beside them. None has fields or work beyond CharacterBase's.
#pragma once

#include "engine/scene/behaviour.h"              // base of the model
#include "game/framework/buff/character_base.h"  // base of the others

namespace Vantro::Game {

class CharacterModel : public engine::Behaviour {};

class CharacterAttack : public CharacterBase {};
class CharacterMove : public CharacterBase {};
class CharacterBuff : public CharacterBase {};

class AIBase : public CharacterBase {};
class AIAttack : public AIBase {};
class AIMove : public AIBase {};

class PlayerBase : public CharacterBase {
protected:
  void OnCreate() override { CharacterBase::OnCreate(); }
};
class PlayerAttack : public PlayerBase {};
class PlayerBuff : public PlayerBase {};

}  // namespace Vantro::Game
