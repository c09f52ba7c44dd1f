#include "game/runner/character_base.h"

#include "engine/anim/anim_controller.h"  // the controller
#include "engine/scene/node.h"     // search below the node

void CharacterBase::Init(int32_t index) {
  Index = index;
  ani_ = GetNode()->GetBehaviourInChildren<engine::AnimController>(true);
}
