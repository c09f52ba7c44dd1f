// GameSetting: the camera's two poses (normal and speed-up), each an offset and Euler angles
// relative to the runner. Loaded from "Setting/GameSetting".
#pragma once

#include <vector>  // poses

#include <glm/vec3.hpp>  // offsets, angles

#include "game/flow/shared/game_enums.h"                 // pose kinds
#include "game/framework/singleton/setting_singleton.h"  // single instance

struct CameraMes {
  CameraTrans step = CameraTrans::Normal;
  glm::vec3 cameraPos{0};
  glm::vec3 cameraEuler{0};
};

class GameSetting : public Vantro::Singleton::SettingSingleton<GameSetting> {
public:
  std::vector<CameraMes> cameraMesArray;

  // Puts the main camera at every matching pose in turn (the last match stands).
  void SetCamera(CameraTrans step) const;
  // The first matching pose; element 0 when none matches. The list must not be empty.
  const CameraMes& GetCamera(CameraTrans step) const;
};
