#include "engine/physics/physics_types.h"

#include <memory>  // field entries
#include <string>  // field names

#include "engine/physics/collider.h"       // the classes registered
#include "engine/reflect/class_builder.h"  // registration

namespace engine {
namespace {
// A float content field for one axis of a vector member: `center` is written in content as
// centerX, centerY and centerZ.
template <class T>
void AxisField(ClassBuilder<T>& builder, const std::string& name, glm::vec3 T::*member, int axis) {
  auto f = std::make_unique<FieldEntry>();
  f->name = name;
  f->valueType = TypeTag::Float;
  f->owner = &builder.Entry();
  f->get = [member, axis](const Object& o) { return Value(static_cast<double>((dynamic_cast<const T&>(o).*member)[axis])); };
  f->set = [member, axis](Object& o, const Value& v) { (dynamic_cast<T&>(o).*member)[axis] = static_cast<float>(v.AsFloat()); };
  f->shape = &ShapeOf<float>();
  f->address = [member, axis](void* self) -> void* { return &(static_cast<T*>(self)->*member)[axis]; };
  builder.Entry().declaredFields.push_back(std::move(f));
}

template <class T>
void VectorFields(ClassBuilder<T>& builder, const std::string& name, glm::vec3 T::*member) {
  AxisField(builder, name + "X", member, 0);
  AxisField(builder, name + "Y", member, 1);
  AxisField(builder, name + "Z", member, 2);
}
}  // namespace

void RegisterPhysicsTypes(TypeRegistry& registry) {
  auto collider = RegisterClass<Collider>(registry, "Collider", "Engine.Physics");
  collider.Field("moving", &Collider::moving);
  VectorFields(collider, "center", &Collider::center);

  auto box = RegisterClass<BoxCollider>(registry, "BoxCollider", "Engine.Physics");
  box.Base<Collider>();
  VectorFields(box, "size", &BoxCollider::size);

  RegisterClass<SphereCollider>(registry, "SphereCollider", "Engine.Physics")
      .Base<Collider>()
      .Field("radius", &SphereCollider::radius);
}

}  // namespace engine
