// CharacterBase: the shell of a character's parts. When created it finds the model, attack,
// move and buff parts on its own node (none when absent); it does no other work.
#pragma once

#include "engine/scene/behaviour.h"  // base

namespace Vantro::Game {

class CharacterModel;
class CharacterAttack;
class CharacterMove;
class CharacterBuff;

class CharacterBase : public engine::Behaviour {
public:
  CharacterModel* Model = nullptr;
  CharacterAttack* Attack = nullptr;
  CharacterMove* Move = nullptr;
  CharacterBuff* Buff = nullptr;

protected:
  void OnCreate() override;
};

}  // namespace Vantro::Game
