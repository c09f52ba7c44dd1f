#include "game/runner/game_setting.h"

#include "engine/app/runtime.h"     // the scene
#include "engine/core/errors.h"     // an empty pose list
#include "engine/render/camera.h"   // the main camera
#include "engine/scene/node.h"      // its pose
#include "engine/scene/scene.h"     // finding it

namespace {
// The camera the scene is drawn with: the first one marked main, else the first one.
engine::Camera* MainCamera() {
  auto cameras = engine::Runtime::Current().GetScene().FindBehaviours<engine::Camera>();
  for (engine::Camera* c : cameras)
    if (c->isMain) return c;
  return cameras.empty() ? nullptr : cameras.front();
}
}  // namespace

void GameSetting::SetCamera(CameraTrans step) const {
  engine::Camera* camera = MainCamera();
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
