/*
 * Applies visual effects through the node each behaviour sits on. WaterMove and Trail fetch their
 * target through FollowedNode every frame and leave their own pose alone when it answers null.
 * SetSceneRender writes the running engine's shared render settings, so the last one applied
 * decides them. SkinPart has no per-frame work and changes only when its methods are called.
 */
#include "game/decoration/decorations.h"

#include "engine/app/runtime.h"                   // frame time, render settings
#include "engine/render/mesh_renderer.h"          // clothes
#include "engine/render/render_settings.h"        // skybox and fog
#include "engine/render/skinned_mesh_renderer.h"  // the dressed model
#include "engine/scene/node.h"                    // poses

namespace {
float FrameTime() { return engine::Runtime::Current().Clock().deltaTime; }
}  // namespace

engine::Node* FollowedNode::Get(engine::Node* field) {
  // A pointer already seen is only compared, not read. Without this test a new handle would be
  // built each frame, even from a node that is gone.
  if (field != seen_) {
    seen_ = field;
    live_ = engine::Ref<engine::Node>(field);
  }
  return live_.Get();
}

// Starting from the node's own angles keeps its x and z tilt; at 0.02 s a frame, OnFrame then adds
// 2 degrees to y.
void Rotate::OnFirstFrame() { angle = GetNode()->EulerAngles(); }

void Rotate::OnFrame() {
  angle.y += FrameTime() * 100.0f;
  GetNode()->SetEulerAngles(angle);
}

void BlockRotation::OnFrame() { GetNode()->SetEulerAngles({0.0f, FrameTime(), 0.0f}); }

void WaterMove::OnFrame() {
  engine::Node* camera = followed_.Get(cam);
  if (!camera) return;
  const glm::vec3 p = camera->Position();
  GetNode()->SetPosition({p.x, water_y, p.z});
  // Only the heading is copied, so a camera looking down does not tilt the water.
  GetNode()->SetLocalEulerAngles({0.0f, camera->EulerAngles().y, 0.0f});
}

void SetSceneRender::Apply() {
  engine::RenderSettings& render = engine::Runtime::Current().GetRenderSettings();
  render.skybox = skyMaterial;
  if (!isFog) {
    render.fog.enabled = false;
    // The fog colour, mode and distances keep their earlier values; the skybox has already been
    // replaced.
    return;
  }
  render.fog.enabled = true;
  render.fog.colour = fogColor;
  switch (sceneFogMode) {
    case SceneFogMode::Linear:
      render.fog.mode = engine::FogMode::Linear;
      render.fog.start = linearSrart;
      render.fog.end = linearEnd;
      break;
    case SceneFogMode::Exponential:
      render.fog.mode = engine::FogMode::Exponential;
      render.fog.density = exponential_Density;
      break;
    case SceneFogMode::ExponentialSquared:
      render.fog.mode = engine::FogMode::ExponentialSquared;
      render.fog.density = exponentialSquared_Density;
      break;
  }
}

void Trail::OnFrame() {
  if (engine::Node* followed = followed_.Get(target)) GetNode()->SetPosition(followed->Position());
}

void SkinPart::SetClothes(engine::Node* clothes) {
  currentClothes = clothes;
  auto* skin = GetNode()->GetBehaviour<engine::SkinnedMeshRenderer>();
  auto* source = clothes ? clothes->GetBehaviour<engine::MeshRenderer>() : nullptr;
  // The clothes are recorded above even when nothing can be copied. Null clothes leave the mesh as
  // it is; ResetClothes is what can clear it.
  if (!skin || !source) return;
  skin->mesh = source->mesh;
  skin->materials = source->materials;
}

void SkinPart::ResetClothes() {
  currentClothes = nullptr;
  if (defaultClothes) {
    SetClothes(defaultClothes);
    return;
  }
  if (auto* skin = GetNode()->GetBehaviour<engine::SkinnedMeshRenderer>()) {
    skin->mesh = nullptr;
    skin->materials.clear();
  }
}
