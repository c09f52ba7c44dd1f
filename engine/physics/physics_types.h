// The trigger colliders' entries in the type registry, so templates can carry them:
// "Engine.Physics.Collider" (abstract), "Engine.Physics.BoxCollider" and
// "Engine.Physics.SphereCollider", with the content fields listed in collider.h.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
