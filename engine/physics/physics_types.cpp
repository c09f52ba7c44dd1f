/*
 * Registers the collider base, the box and the sphere with their content fields in a type
 * registry.
 */
#include "engine/physics/physics_types.h"

#include "engine/physics/collider.h"       // the classes registered
#include "engine/reflect/class_builder.h"  // registration

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
  // Both shapes name this class as their base, so the two shared fields are listed only here.
  RegisterClass<Collider>(registry, "Collider", "Engine.Physics")
      .Field("moving", &Collider::moving)
      .Field("center", &Collider::center);
  RegisterClass<BoxCollider>(registry, "BoxCollider", "Engine.Physics").Base<Collider>().Field("size", &BoxCollider::size);
  RegisterClass<SphereCollider>(registry, "SphereCollider", "Engine.Physics")
      .Base<Collider>()
      .Field("radius", &SphereCollider::radius);
}

}  // namespace engine
