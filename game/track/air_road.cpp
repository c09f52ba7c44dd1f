#include "game/track/air_road.h"

#include "engine/anim/curve.h"               // the flight profile
#include "engine/anim/anim_controller.h"     // the runner's layers
#include "engine/scene/node.h"               // poses
#include "game/audio/music_manager.h"        // landing sound
#include "game/flow/shared/game_enums.h"     // sound kind
#include "game/runner/character_base.h"      // the runner
#include "game/track/game_object_manager.h"  // the handed-over curve
#include "game/track/track_math.h"           // interpolation

void AirRoad::Init() {
  RoadBase::Init();
  StretchByLength();
  glm::vec3 p = GetNode()->Position();
  GetNode()->SetPosition({p.x, 0.0f, p.z});
}

void AirRoad::Enter() {
  RoadBase::Enter();
  Player()->Ani()->Play("fly", 3);
}

void AirRoad::Move(float dt) {
  AddTime += dt;
  const float f = Progress();
  const float u = TrackMath::Clamp01(f);
  const float pitch = TrackMath::FlightPitch(PlayerEuler.x, f);
  // With no curve handed over yet (a flight first in its level) the runner flies level.
  auto curve = gameObjectManager()->Curve();
  const float h = curve ? curve->Evaluate(u) : 0.0f;
  const glm::vec3 q = TrackMath::Lerp(RoadStart->Position(), RoadEnd->Position(), f);
  engine::Node* root = Player()->GetNode();
  root->SetPosition({q.x, 10.0f * h, q.z});
  const float yaw = root->EulerAngles().y;
  root->SetEulerAngles({0.0f, yaw, 0.0f});
  Player()->PlayerObj->SetEulerAngles({pitch, yaw, 0.0f});
}

void AirRoad::Exit() {
  AddTime = 0.0f;
  Player()->GetNode()->SetPosition(RoadEnd->Position());
  FlyEnd();
}

void AirRoad::FlyEnd() {
  CharacterBase* player = Player();
  player->Ani()->Play("flyEnd", 3);
  player->Ani()->Play("speedUp2", 1);
  MusicManager::ins()->MusicPlay(MusicType::Land, false);
  player->SpeedUpEffect->SetShown(false);
}
