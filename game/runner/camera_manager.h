// CameraManager: the camera rig on the main camera's node. Init puts the camera into the
// normal pose and makes it a child of the runner; SetCamera glides it to a pose over
// GlideSeconds, fast at first and settling (under the player's reduced motion, over
// CalmGlideSeconds, easing in and out, so the view never lurches); SetShake turns it a little off the rest pose it had when the shake began (a crash's shake),
// and a shake of zero turns it back.
#pragma once

#include <glm/vec3.hpp>  // the shake

#include "game/flow/shared/game_enums.h"              // poses
#include "game/framework/singleton/mono_singleton.h"  // single instance

class CameraManager : public Vantro::Singleton::MonoSingleton<CameraManager> {
public:
  static constexpr float GlideSeconds = 0.8f;
  static constexpr float CalmGlideSeconds = 1.6f;

  void Init();
  void SetCamera(CameraTrans type);
  void SetShake(const glm::vec3& degrees);

private:
  bool shaking_ = false;
  glm::vec3 rest_{0.0f};  // the local turn before the shake
};
