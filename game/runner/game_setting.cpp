#include "game/runner/game_setting.h"

#include "engine/app/runtime.h"     // the scene
#include "engine/core/errors.h"     // an empty pose list
#include "engine/render/camera.h"   // the main camera
#include "engine/scene/node.h"      // its pose

void GameSetting::SetCamera(CameraTrans step) const {
  engine::Camera* camera = engine::Camera::Main(engine::Runtime::Current().GetScene());
  if (!camera) return;
  for (const CameraMes& m : cameraMesArray) {
    if (m.step != step) continue;
    camera->GetNode()->SetPosition(m.cameraPos);
    camera->GetNode()->SetEulerAngles(m.cameraEuler);
  }
}

const CameraMes& GameSetting::GetCamera(CameraTrans step) const {
  if (cameraMesArray.empty()) throw engine::IndexOutOfRangeError("GameSetting.cameraMesArray is empty");
  for (const CameraMes& m : cameraMesArray)
    if (m.step == step) return m;
  return cameraMesArray.front();
}
