// Type registry: the catalogue of the program's classes that the frameworks walk at run time.
//
// Does: hold one ClassEntry per registered class, in registration order, with its simple name,
// namespace, base, factory, visible methods (with attributes and an invoker) and visible fields
// (with attributes and accessors); answer the class of an object (its run-time class), find and
// create by full name, and tell ancestry. Registration is written by hand per class through
// ClassBuilder (see class_builder.h) and sealed once before the first scene loads.
// Does not: discover classes by itself, change after it is sealed, or lock (main thread only,
// plus read-only use from the save worker).
#pragma once

#include <functional>     // factories, invokers, accessors
#include <memory>         // shared_ptr instances, unique_ptr entries
#include <string>         // names
#include <typeindex>      // mapping C++ types to entries
#include <unordered_map>  // indexes
#include <vector>         // ordered lists

#include "engine/core/object.h"          // instances
#include "engine/core/value.h"           // boxed arguments, results, field values
#include "engine/reflect/field_shape.h"  // what a field holds, for content

namespace engine {

class SerializationInfo;
struct ClassEntry;

// Base of every attribute record attached to a method or a field.
class Attribute {
public:
  virtual ~Attribute() = default;
};
using AttributeList = std::vector<std::shared_ptr<const Attribute>>;

enum class Access { Public, Protected, Private };

// What a field stores as a boxed value, for the save bag and other boxed readers. Kinds a box
// cannot hold (lists, vectors, records, ...) are Other; content reads every field by its shape.
enum class TypeTag { Bool, Int32, Float, Text, Enum, Object, Other };

struct MethodEntry {
  std::string name;
  bool isStatic = false;
  int parameterCount = 0;
  // The parameters' C++ types without references and const, in order: a derived method
  // overrides a base's one only when name and this whole list agree.
  std::vector<std::type_index> parameterTypes;
  AttributeList attributes;
  Access access = Access::Public;
  const ClassEntry* owner = nullptr;  // the declaring class

  // Checks the argument count and the target, runs the method and boxes its result. A failure
  // inside the method arrives as InvocationError carrying it.
  Value invoke(Object* target, const std::vector<Value>& args) const;

  // The raw call, after the checks: (target cast to the owner's class or null, arguments).
  std::function<Value(Object*, const std::vector<Value>&)> call;
  // True when the object is of the owner's class or derived (set by the builder).
  std::function<bool(const Object*)> accepts;
};

struct FieldEntry {
  std::string name;
  TypeTag valueType = TypeTag::Other;
  std::string enumType;  // for TypeTag::Enum: the enumeration's name
  AttributeList attributes;
  Access access = Access::Public;
  const ClassEntry* owner = nullptr;
  // Boxed access; for a field a box cannot hold (TypeTag::Other) both raise ArgumentError.
  std::function<Value(const Object&)> get;
  std::function<void(Object&, const Value&)> set;
  // What the field holds, and where it sits inside an instance of `owner` (given as the
  // owner's own pointer: ClassEntry::self for objects, the record itself for records).
  const FieldShape* shape = nullptr;
  std::function<void*(void* self)> address;
};

struct ClassEntry {
  std::string name;       // simple name, e.g. "LevelData"
  std::string nameSpace;  // e.g. "Vantro.Buff"; empty outside any namespace
  std::string fullName;   // nameSpace + "." + name, or name alone
  const ClassEntry* base = nullptr;
  // Makes a new instance by default construction; empty for abstract classes and behaviours.
  std::function<std::shared_ptr<Object>()> factory;
  std::vector<const MethodEntry*> methods;  // visible methods, in order (after sealing)
  std::vector<const FieldEntry*> fields;    // visible fields, in order (after sealing)

  // Engine extras, not part of the catalogue's contract:
  // makes an instance even when `factory` is none (behaviours are attached by the scene).
  std::function<std::shared_ptr<Object>()> construct;
  // the serializer's restore constructor, for classes that can be restored from a bag.
  std::function<std::shared_ptr<Object>(const SerializationInfo&)> restore;
  std::type_index type = typeid(void);
  bool isBehaviour = false;
  // A record: a plain struct (not an Object) registered only for its fields, which content
  // holds by value in fields and lists.
  bool isRecord = false;
  // An object of this class or derived, as this class's own pointer (for FieldEntry::address).
  std::function<void*(Object&)> self;

  std::vector<std::unique_ptr<MethodEntry>> declaredMethods;
  std::vector<std::unique_ptr<FieldEntry>> declaredFields;

  // True when b is met following `base` from this class's base upwards (never for itself).
  bool IsSubclassOf(const ClassEntry& b) const;
  // True when some class on the chain of bases (not this one) has the simple name.
  bool HasAncestorNamed(const std::string& simpleName) const;
  // First visible method with that name (and parameter count, unless -1); null if none.
  const MethodEntry* FindMethod(const std::string& methodName, int parameterCount = -1) const;
  const FieldEntry* FindField(const std::string& fieldName) const;
};

class TypeRegistry {
public:
  TypeRegistry() = default;
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // The process's catalogue, filled once at start-up.
  static TypeRegistry& Main();

  // Adds an empty entry for C++ type `type`; the builder fills it. Duplicate full names or
  // types raise DuplicateKeyError; registering after Seal raises InvalidOperationError.
  ClassEntry& Add(std::type_index type, const std::string& name, const std::string& nameSpace);

  // Computes every entry's visible methods and fields. Call once, after the last Add.
  void Seal();
  bool IsSealed() const { return sealed_; }

  const std::vector<const ClassEntry*>& All() const { return order_; }
  const ClassEntry* Find(std::type_index type) const;
  const ClassEntry* FindByFullName(const std::string& fullName) const;
  const ClassEntry* ClassOf(const Object& obj) const { return Find(typeid(obj)); }
  template <class T>
  const ClassEntry* EntryOf() const {
    return Find(typeid(T));
  }
  // Like EntryOf, but an unregistered class raises KeyNotFoundError.
  const ClassEntry& Require(std::type_index type) const;
  // For log lines: the registered full name, or the C++ name of a class without an entry.
  std::string NameForLog(std::type_index type) const;

  // New instance by the entry's factory; none when it has no factory.
  std::shared_ptr<Object> Create(const ClassEntry& entry) const;
  std::shared_ptr<Object> CreateByFullName(const std::string& fullName) const;

private:
  std::vector<std::unique_ptr<ClassEntry>> entries_;
  std::vector<const ClassEntry*> order_;
  std::unordered_map<std::string, const ClassEntry*> byName_;
  std::unordered_map<std::type_index, const ClassEntry*> byType_;
  bool sealed_ = false;
};

}  // namespace engine
