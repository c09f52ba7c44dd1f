/*
 * Binds text names to member pointers, one chain per component class. The strings are what content
 * refers to, so renaming a C++ member only needs its pointer updated here, while changing a string
 * breaks the templates that use it. A member left out of a chain is not registered by this call.
 */
#include "engine/render/render_types.h"

#include "engine/reflect/class_builder.h"          // registration
#include "engine/render/camera.h"                  // registered
#include "engine/render/mesh_renderer.h"           // registered
#include "engine/render/particle_burst.h"          // registered
#include "engine/render/skinned_mesh_renderer.h"   // registered
#include "engine/render/trail_renderer.h"          // registered

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
  RegisterClass<Camera>(registry, "Camera", "engine")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("clearColour", &Camera::clearColour)
      .Field("isMain", &Camera::isMain);
  // The field names match those of the skinned renderer below, so content sets a mesh and
  // materials the same way on both.
  RegisterClass<MeshRenderer>(registry, "MeshRenderer", "engine")
      .Field("mesh", &MeshRenderer::mesh)
      .Field("materials", &MeshRenderer::materials);
  // `rootBone` is not registered here; while it is unset, the joint search starts at the node's
  // parent, or at the node itself when it has none.
  RegisterClass<SkinnedMeshRenderer>(registry, "SkinnedMeshRenderer", "engine")
      .Field("mesh", &SkinnedMeshRenderer::mesh)
      .Field("materials", &SkinnedMeshRenderer::materials);
  // Clear is registered as a method, next to the plain fields that shape the ribbon.
  RegisterClass<TrailRenderer>(registry, "TrailRenderer", "engine")
      .Method("Clear", &TrailRenderer::Clear)
      .Field("time", &TrailRenderer::time)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("startColour", &TrailRenderer::startColour)
      .Field("endColour", &TrailRenderer::endColour)
      .Field("material", &TrailRenderer::material);
  RegisterClass<ParticleBurst>(registry, "ParticleBurst", "engine")
      .Method("IsPlaying", &ParticleBurst::IsPlaying)
      .Field("count", &ParticleBurst::count)
      .Field("lifetime", &ParticleBurst::lifetime)
      .Field("speed", &ParticleBurst::speed)
      .Field("size", &ParticleBurst::size)
      .Field("gravity", &ParticleBurst::gravity)
      .Field("startColour", &ParticleBurst::startColour)
      .Field("endColour", &ParticleBurst::endColour)
      .Field("material", &ParticleBurst::material);
}

}  // namespace engine
