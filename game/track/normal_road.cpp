/*
 * Runs the straight piece: it is placed and stretched once, then carries the runner along a line
 * while time adds up. A row flagged as a speed-up also gets a marker, and entering it starts the
 * animation, effect, camera pose and sound. Leaving passes the flight curve on through
 * GameObjectManager and schedules the end of the speed-up, which therefore falls while a later
 * piece may be active.
 */
#include "game/track/normal_road.h"

#include "engine/app/runtime.h"               // resources
#include "engine/render/mesh_renderer.h"      // the marker's material
#include "engine/resources/resource_store.h"  // the marker template
#include "engine/anim/anim_controller.h"      // the runner's layers
#include "engine/scene/node.h"                // poses
#include "game/flow/shared/game_enums.h"      // camera pose, sound
#include "game/audio/music_manager.h"         // speed-up sound
#include "game/runner/camera_manager.h"       // speed-up pose
#include "game/runner/character_base.h"       // the runner
#include "game/track/game_object_manager.h"   // the flight curve
#include "game/track/road_setting.h"          // the marker template
#include "game/track/track_math.h"            // interpolation

void NormalRoad::Init() {
  RoadBase::Init();
  StretchByLength();
  if (!Data()->speedup) return;
  auto setting = RoadSetting::ins();
  if (setting->cubeMes.size() < 3 || !setting->cubeMes[2].cubeGameObject) return;
  engine::Node* marker =
      engine::Runtime::Current().Resources().Instantiate(*setting->cubeMes[2].cubeGameObject, nullptr);
  if (!marker) return;
  // Copies the pose the base Init gave this piece, so placement has to come first.
  marker->SetPosition(GetNode()->Position());
  marker->SetEulerAngles(GetNode()->EulerAngles());
  marker->SetParent(GetNode(), true);
  speedup = marker;
}

void NormalRoad::Enter() {
  RoadBase::Enter();
  CheckSpeedUp();
}

void NormalRoad::CheckSpeedUp() {
  if (!Data()->speedup) return;
  CharacterBase* player = Player();
  player->Ani()->Play("speedUp", 1);
  player->SpeedUpEffect->SetShown(true);
  CameraManager::ins()->SetCamera(CameraTrans::SpeedUp);
  MusicManager::ins()->MusicPlay(MusicType::SpeedUp, false);
  SetMarkerGlow(1.0f);
}

void NormalRoad::Move(float dt) {
  AddTime += dt;
  // With a lasttime of 2000 ms and AddTime at 0.5 s, progress is 0.25, a quarter of the way.
  Player()->GetNode()->SetPosition(TrackMath::Lerp(RoadStart->Position(), RoadEnd->Position(), Progress()));
}

void NormalRoad::Exit() {
  AddTime = 0.0f;
  CheckSpeedStop();
  gameObjectManager()->set_Curve(curve);
}

void NormalRoad::CheckSpeedStop() {
  // The string must match the name SpeedStop is registered under in piece_kinds.cpp.
  CallLater("SpeedStop", 2.5f);
  SetMarkerGlow(0.0f);
}

void NormalRoad::SpeedStop() {
  CharacterBase* player = Player();
  // The call is scheduled after plain pieces too; unless layer 1 is still in speedUp there is
  // nothing to end.
  if (player->Ani()->CurrentState(1) != "speedUp") return;
  player->Ani()->Play("speedUp2", 1);
  player->SpeedUpEffect->SetShown(false);
  CameraManager::ins()->SetCamera(CameraTrans::Normal);
}

void NormalRoad::SetMarkerGlow(float value) {
  // Null on pieces without a marker, which still get here on every exit.
  if (!speedup) return;
  auto* renderer = speedup->GetBehaviour<engine::MeshRenderer>();
  if (renderer && renderer->SharedMaterial()) renderer->SharedMaterial()->SetFloat("_IsSpeed", value);
}
