/*
 * Sets the camera's starting pose, glides it between poses and turns it for a crash's shake. After
 * Init, glides write only the local position and shakes only the local angles, so the two can
 * overlap.
 */
#include "game/runner/camera_manager.h"

#include "engine/scene/node.h"            // parenting
#include "engine/scene/scene.h"           // its tweens
#include "engine/tween/tween.h"           // its ease
#include "engine/tween/tweens.h"          // the glide
#include "game/data/player_settings.h"    // reduced motion
#include "game/runner/character_base.h"   // the runner
#include "game/runner/game_setting.h"     // poses
#include "game/runner/player_manager.h"   // the runner

void CameraManager::Init() {
  shaking_ = false;
  GameSetting::ins()->SetCamera(CameraTrans::Normal);
  if (CharacterBase* runner = PlayerManager::ins()->currentCharacter())
    GetNode()->SetParent(runner->GetNode(), true);
}

void CameraManager::SetCamera(CameraTrans type) {
  const CameraMes& e = GameSetting::ins()->GetCamera(type);
  engine::Tweens& tweens = GetScene().System<engine::Tweens>();
  if (PlayerSettings::Current().reducedMotion)
    tweens.Move(*GetNode(), e.cameraPos, CalmGlideSeconds, engine::TweenSpace::Local)->SetEase(engine::Ease::InOutQuad);
  else
    tweens.Move(*GetNode(), e.cameraPos, GlideSeconds, engine::TweenSpace::Local);
}

void CameraManager::SetShake(const glm::vec3& degrees) {
  engine::Node* node = GetNode();
  const bool still = degrees == glm::vec3(0.0f);
  if (!shaking_) {
    if (still) return;
    // Taken once per shake: later calls add to this same rest, so the turns don't pile up. From a
    // pitch of 20, shakes of 2 and then -1 give 22 and 19.
    rest_ = node->LocalEulerAngles();
    shaking_ = true;
  }
  node->SetLocalEulerAngles(rest_ + degrees);
  // Cleared only once the rest turn is written back; the next shake then takes a fresh rest.
  if (still) shaking_ = false;
}
