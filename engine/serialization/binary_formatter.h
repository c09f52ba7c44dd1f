// BinaryFormatter: one object to a binary record stream and back, through the object's own
// save hook (ISerializable) and its class's restore constructor (ClassEntry::restore).
//
// Does: write the object's class (registered full name), the program's library name and the
// bag's entries; read a stream, resolve its class only through the binder, build the bag and
// run the restore constructor. Every fault raises SerializationError (or the restore's own).
// Does not: resolve a class the binder does not answer, write object graphs, or keep state
// between calls beyond its settings.
#pragma once

#include <cstdint>  // bytes
#include <memory>   // restored objects
#include <string>   // library name
#include <vector>   // byte buffers

#include "engine/core/object.h"                        // objects
#include "engine/serialization/serialization_info.h"  // bag, hooks, binder

namespace engine {

class TypeRegistry;

class BinaryFormatter {
public:
  BinaryFormatter(const TypeRegistry& registry, std::string libraryName, const SerializationBinder* binder)
      : registry_(registry), libraryName_(std::move(libraryName)), binder_(binder) {}

  std::vector<uint8_t> Serialize(const Object& obj) const;
  std::shared_ptr<Object> Deserialize(const uint8_t* data, std::size_t size) const;

private:
  const TypeRegistry& registry_;
  std::string libraryName_;
  const SerializationBinder* binder_;
};

}  // namespace engine
