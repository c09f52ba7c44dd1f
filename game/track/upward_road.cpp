/*
 * Carries the runner along a straight ramp by splitting the pose: Enter starts a tween on
 * PlayerObj for the tilt, while Move drives the root node's position.
 */
#include "game/track/upward_road.h"

#include "engine/anim/anim_controller.h"     // the runner's layers
#include "engine/scene/node.h"               // poses
#include "engine/scene/scene.h"              // its tweens
#include "engine/tween/tweens.h"             // the model's tilt
#include "game/flow/shared/game_enums.h"     // camera pose
#include "game/runner/camera_manager.h"      // speed-up pose
#include "game/runner/character_base.h"      // the runner
#include "game/track/game_object_manager.h"  // the flight curve
#include "game/track/track_math.h"           // interpolation

void UpwardRoad::Enter() {
  RoadBase::Enter();
  CharacterBase* player = Player();
  GetScene().System<engine::Tweens>().Rotate(*player->PlayerObj, glm::vec3(Info()->euler, GetNode()->EulerAngles().y, 0.0f),
                                              0.5f, engine::TweenSpace::World);
  player->Ani()->Play("speedUp", 1);
  CameraManager::ins()->SetCamera(CameraTrans::SpeedUp);
}

void UpwardRoad::Move(float dt) {
  AddTime += dt;
  engine::Node* root = Player()->GetNode();
  // Set from the two ends, not accumulated, and clamped, so a long last frame stops at RoadEnd.
  root->SetPosition(TrackMath::Lerp(RoadStart->Position(), RoadEnd->Position(), Progress()));
  // Keeps the yaw but clears pitch and roll, since the tilt is given to PlayerObj.
  root->SetEulerAngles({0.0f, root->EulerAngles().y, 0.0f});
}

void UpwardRoad::Exit() {
  RoadBase::Exit();
  gameObjectManager()->set_Curve(curve);
}
