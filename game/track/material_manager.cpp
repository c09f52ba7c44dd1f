/*
 * Turns a road row's colour number into the look of the scene. The theme is found in RoadSetting
 * by position and written into the materials InitMat already points to, so those pointers stay as
 * they are for whatever draws with them. RoadBase::Enter calls SetMaterial at each piece, so a
 * repeated colour copies the same theme again.
 */
#include "game/track/material_manager.h"

#include <string>  // log text

#include "engine/app/runtime.h"              // the scene's fog
#include "engine/core/log.h"                 // a theme that does not exist
#include "engine/render/render_settings.h"   // fog colour
#include "game/track/road_setting.h"         // themes

namespace {
// With either pointer null the copy is skipped and that live material keeps its previous look.
void CopyInto(engine::Material* live, const engine::Material* theme) {
  if (live && theme) live->CopyPropertiesFrom(*theme);
}
void ShaderInto(engine::Material* live, const engine::Material* theme) {
  if (live && theme) live->TakeShaderOf(*theme);
}
}  // namespace

void MaterialManager::SetMaterial(int32_t index) {
  auto setting = RoadSetting::ins();
  if (index < 0 || static_cast<std::size_t>(index) >= setting->roadMat.size()) {
    engine::Log::Error("MaterialManager: no colour theme " + std::to_string(index) + " (" +
                       std::to_string(setting->roadMat.size()) + " themes)");
    return;
  }
  const RoadMat& t = setting->roadMat[static_cast<std::size_t>(index)];
  RoadMat& live = setting->InitMat;
  CopyInto(live.ConeMat.get(), t.ConeMat.get());
  CopyInto(live.roadMat.get(), t.roadMat.get());
  CopyInto(live.SkyMat.get(), t.SkyMat.get());
  ShaderInto(live.ConeMat.get(), t.ConeMat.get());
  ShaderInto(live.roadMat.get(), t.roadMat.get());
  ShaderInto(live.SkyMat.get(), t.SkyMat.get());
  engine::Runtime::Current().GetRenderSettings().fog.colour = t.FogColor;
}
