#include "game/track/road_base.h"

#include <cmath>  // lengths that are no number

#include "engine/scene/node.h"                     // poses
#include "game/data/game_data_manager.h"           // tables
#include "game/data/road_data.h"                   // road rows
#include "game/data/road_game_object_data.h"       // piece kinds
#include "game/flow/shared/content_error.h"        // a length that is not a number
#include "game/framework/expand/string_expand.h"   // the length factor
#include "game/runner/character_base.h"            // the runner
#include "game/runner/player_manager.h"            // the runner
#include "game/track/game_object_manager.h"        // the piece list
#include "game/track/material_manager.h"           // colour themes

GameObjectManager* RoadBase::gameObjectManager() { return GameObjectManager::ins(); }

CharacterBase* RoadBase::Player() { return PlayerManager::ins()->currentCharacter(); }

void RoadBase::SetData(int32_t index) {
  auto& tables = *GameDataManager::ins();
  Index = index;
  // An index outside the table, a negative one included, makes at() throw.
  data_ = tables.Get<RoadData>()->roadList.at(static_cast<std::size_t>(index));
  info_ = tables.Get<RoadGameObjectData>()->GetInfo(data_->type);
}

// Piece 0 keeps the pose it already has, and so does a piece whose predecessor or its RoadEnd is
// gone.
void RoadBase::Init() {
  if (Index == 0) return;
  RoadBase* previous = gameObjectManager()->Road(static_cast<std::size_t>(Index - 1));
  if (!previous || !previous->RoadEnd) return;
  GetNode()->SetPosition(previous->RoadEnd->Position());
  GetNode()->SetRotation(previous->RoadEnd->Rotation());
}

void RoadBase::Enter() {
  AddTime = 0.0f;
  // Taken before a derived Enter starts turning the model, so it holds the pose the runner arrived
  // with.
  PlayerEuler = Player()->PlayerObj->EulerAngles();
  MaterialManager::ins()->SetMaterial(data_->color);
}

void RoadBase::Exit() { AddTime = 0.0f; }

float RoadBase::LengthFactor() const {
  float length = 0.0f;
  try {
    length = Expand::StringExpand::ToFloat(data_->length);
  } catch (const engine::Error&) {
    throw ContentError(data_->origin.Where() + ": length \"" + data_->length + "\" is not a number");
  }
  // Zero would fold the piece to a point, a negative length turn it back on itself.
  if (!(length > 0.0f) || !std::isfinite(length))
    throw ContentError(data_->origin.Where() + ": length \"" + data_->length + "\" is not a number greater than 0");
  return length;
}

void RoadBase::StretchByLength() { GetNode()->SetLocalScale({1.0f, 1.0f, LengthFactor()}); }

float RoadBase::Duration() const { return data_->lasttime / 1000.0f; }

// With lasttime 1500 the duration is 1.5 s, so 0.375 s on the piece gives 0.25.
float RoadBase::Progress() const { return AddTime / Duration(); }
