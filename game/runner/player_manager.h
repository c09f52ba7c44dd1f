// PlayerManager: makes the one runner from "Prefabs/Role/Character" and holds it.
#pragma once

#include "engine/core/object.h"                       // Ref to the runner
#include "game/framework/singleton/mono_singleton.h"  // single instance

class CharacterBase;

class PlayerManager : public Vantro::Singleton::MonoSingleton<PlayerManager> {
public:
  CharacterBase* currentCharacter() const { return current_.Get(); }
  void set_currentCharacter(CharacterBase* c) { current_ = engine::Ref<CharacterBase>(c); }

  // Loads the character template, makes a copy with no parent and initialises it. A missing
  // template or one without a runner raises ContentError naming the path.
  void CreateCharacter();
  void Init() { CreateCharacter(); }
  void CharacterStartMove();

private:
  engine::Ref<CharacterBase> current_;
};
