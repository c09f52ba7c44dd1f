// ClassBuilder: the hand-written registration of one C++ class in the type registry.
//
//   RegisterClass<GameUI>(registry, "GameUI")
//       .Base<UIBase>()
//       .Method("GetPrefect", &GameUI::GetPrefect, {std::make_shared<EventAttribute>("GetPrefect")});
//
// Does: add the entry, set its base (which must be registered already), its factory (for
// default-constructible, non-abstract plain classes; never for behaviours), its methods and
// fields with their access and attributes, building invokers and accessors from member pointers.
// Does not: check that the list of methods matches the C++ class; a method that is not
// registered simply does not exist for the frameworks.
#pragma once

#include <initializer_list>  // attribute lists
#include <memory>            // make_shared factories
#include <string>            // names
#include <tuple>             // argument unpacking
#include <typeindex>         // parameter types
#include <type_traits>       // factory and behaviour detection
#include <utility>           // index_sequence

#include "engine/core/errors.h"            // KeyNotFoundError for an unregistered base, ArgumentError
#include "engine/reflect/type_registry.h"  // entries
#include "engine/reflect/value_convert.h"  // boxing

namespace engine {

class Behaviour;

namespace detail {
template <class R, class F, class... A, std::size_t... I>
Value CallWith(const F& f, const std::vector<Value>& args, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    f(FromValue<std::decay_t<A>>(args[I])...);
    return Value();
  } else {
    return ToValue(f(FromValue<std::decay_t<A>>(args[I])...));
  }
}
}  // namespace detail

template <class T>
class ClassBuilder {
public:
  ClassBuilder(TypeRegistry& registry, ClassEntry& entry) : registry_(registry), entry_(entry) {}

  template <class B>
  ClassBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>, "Base<B>: T must derive from B");
    const ClassEntry* b = registry_.Find(typeid(B));
    if (!b) throw KeyNotFoundError("register the base class before " + entry_.name);
    entry_.base = b;
    return *this;
  }

  // An abstract or behaviour class has no factory; call this only for plain classes.
  ClassBuilder& Factory() {
    static_assert(std::is_default_constructible_v<T> && !std::is_abstract_v<T>, "Factory needs a default constructor");
    entry_.factory = [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
    return *this;
  }

  // A restore constructor T(const SerializationInfo&) for the binary serializer.
  ClassBuilder& Restorable() {
    entry_.restore = [](const SerializationInfo& info) {
      return std::static_pointer_cast<Object>(std::make_shared<T>(info));
    };
    return *this;
  }

  template <class R, class... A>
  ClassBuilder& Method(const std::string& name, R (T::*m)(A...), AttributeList attrs = {},
                       Access access = Access::Public) {
    return AddInstance<R, A...>(name, std::move(attrs), access,
                                [m](T* t, A... a) -> R { return (t->*m)(std::forward<A>(a)...); });
  }
  template <class R, class... A>
  ClassBuilder& Method(const std::string& name, R (T::*m)(A...) const, AttributeList attrs = {},
                       Access access = Access::Public) {
    return AddInstance<R, A...>(name, std::move(attrs), access,
                                [m](T* t, A... a) -> R { return (t->*m)(std::forward<A>(a)...); });
  }
  template <class R, class... A>
  ClassBuilder& StaticMethod(const std::string& name, R (*f)(A...), AttributeList attrs = {},
                             Access access = Access::Public) {
    auto& m = NewMethod<A...>(name, std::move(attrs), access);
    m.isStatic = true;
    m.call = [f](Object*, const std::vector<Value>& args) {
      return detail::CallWith<R, decltype(f), A...>(f, args, std::index_sequence_for<A...>{});
    };
    return *this;
  }

  // Any field type content can hold (field_shape.h) registers; boxed access exists for the
  // kinds a Value holds, in classes derived from Object.
  template <class F>
  ClassBuilder& Field(const std::string& name, F T::*member, AttributeList attrs = {},
                      Access access = Access::Public) {
    auto f = std::make_unique<FieldEntry>();
    f->name = name;
    f->valueType = TagOf<F>();
    if constexpr (std::is_enum_v<F>) f->enumType = std::string(EnumInfo<F>::name);
    f->attributes = std::move(attrs);
    f->access = access;
    f->owner = &entry_;
    f->shape = &ShapeOf<F>();
    f->address = [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); };
    if constexpr (std::is_base_of_v<Object, T> && kBoxable<F>) {
      f->get = [member](const Object& o) { return ToValue(dynamic_cast<const T&>(o).*member); };
      f->set = [member](Object& o, const Value& v) { dynamic_cast<T&>(o).*member = FromValue<F>(v); };
    } else {
      const std::string what = "field " + entry_.name + "." + name + " holds a kind a boxed value cannot";
      f->get = [what](const Object&) -> Value { throw ArgumentError(what); };
      f->set = [what](Object&, const Value&) { throw ArgumentError(what); };
    }
    entry_.declaredFields.push_back(std::move(f));
    return *this;
  }

  ClassEntry& Entry() { return entry_; }

private:
  template <class... A>
  MethodEntry& NewMethod(const std::string& name, AttributeList attrs, Access access) {
    auto m = std::make_unique<MethodEntry>();
    m->name = name;
    m->parameterCount = static_cast<int>(sizeof...(A));
    m->parameterTypes = {std::type_index(typeid(std::decay_t<A>))...};
    m->attributes = std::move(attrs);
    m->access = access;
    m->owner = &entry_;
    m->accepts = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    entry_.declaredMethods.push_back(std::move(m));
    return *entry_.declaredMethods.back();
  }

  template <class R, class... A, class F>
  ClassBuilder& AddInstance(const std::string& name, AttributeList attrs, Access access, F body) {
    auto& m = NewMethod<A...>(name, std::move(attrs), access);
    m.call = [body](Object* target, const std::vector<Value>& args) {
      T* t = dynamic_cast<T*>(target);
      auto bound = [&](A... a) -> R { return body(t, std::forward<A>(a)...); };
      return detail::CallWith<R, decltype(bound), A...>(bound, args, std::index_sequence_for<A...>{});
    };
    return *this;
  }

  TypeRegistry& registry_;
  ClassEntry& entry_;
};

// Adds T under its simple name and namespace; behaviours are marked so the scene can attach
// them, plain classes get `construct` from their default constructor where one exists. A T
// that is not an Object is a record: a plain struct registered for its fields only.
template <class T>
ClassBuilder<T> RegisterClass(TypeRegistry& registry, const std::string& name, const std::string& nameSpace = "") {
  ClassEntry& e = registry.Add(typeid(T), name, nameSpace);
  e.isBehaviour = std::is_base_of_v<Behaviour, T>;
  if constexpr (std::is_base_of_v<Object, T>) {
    e.self = [](Object& o) -> void* { return dynamic_cast<T*>(&o); };
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      e.construct = [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
    }
  } else {
    static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                  "a record is a plain struct that can be made and copied");
    e.isRecord = true;
  }
  return ClassBuilder<T>(registry, e);
}

}  // namespace engine
