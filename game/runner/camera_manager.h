// CameraManager: the camera rig on the main camera's node. Init puts the camera into the
// normal pose and makes it a child of the runner; SetCamera glides it to a pose over 0.8 s.
#pragma once

#include "game/flow/shared/game_enums.h"              // poses
#include "game/framework/singleton/mono_singleton.h"  // single instance

class CameraManager : public Vantro::Singleton::MonoSingleton<CameraManager> {
public:
  void Init();
  void SetCamera(CameraTrans type);
};
