// CharacterBase: the runner's base behaviour — its model node, speed-up effect node, animation
// controller and state. NormalCharacter is the runner; the track pieces reach it through
// PlayerManager::currentCharacter.
#pragma once

#include <cstdint>  // index

#include "game/flow/shared/game_enums.h"      // state
#include "game/framework/event/game_base.h"   // base

namespace engine {
class AnimController;
class Node;
}  // namespace engine

class CharacterBase : public GameBase {
public:
  engine::Node* PlayerObj = nullptr;      // set by the template
  engine::Node* SpeedUpEffect = nullptr;  // set by the template
  engine::AnimController* Ani() const { return ani_; }
  void set_Ani(engine::AnimController* ani) { ani_ = ani; }
  CharacterMoveType MoveType = CharacterMoveType::Stay;
  int32_t Index = 0;

  // Sets Index and finds the first animation controller on the node or below.
  virtual void Init(int32_t index);
  virtual void StartMove() {}
  // Stands on the start of piece `piece`, facing along it (a practice waits there).
  virtual void StandOn(int32_t piece) { (void)piece; }
  // A run from the start of piece `piece`, at `songSeconds` of the level's song (a practice
  // section's start; the song was started there): the runner stands on that piece's start.
  virtual void StartMoveFrom(int32_t piece, double songSeconds) {
    StandOn(piece);
    (void)songSeconds;
    StartMove();
  }
  virtual void StateInit() {}

private:
  engine::AnimController* ani_ = nullptr;
};
