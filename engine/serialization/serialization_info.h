// SerializationInfo: the name/value bag that an object's save and restore hooks fill and read;
// ISerializable: the save hook; SerializationBinder: maps stored class names to classes.
//
// Does: keep entries in the order they were added, each a name, a boxed value and its primitive
// type in the stream. Does not: check for duplicate names (the stream keeps them all).
#pragma once

#include <string>  // names
#include <vector>  // entries

#include "engine/core/value.h"                   // entry values
#include "engine/serialization/nrbf_records.h"  // PrimitiveType

namespace engine {

struct ClassEntry;

class SerializationInfo {
public:
  struct Entry {
    std::string name;
    Value value;
    nrbf::PrimitiveType type = nrbf::PrimitiveType::Int32;
  };

  // Adds an entry; the stream type follows the value's kind (integer -> Int32, boolean ->
  // Boolean, float -> Double). Other kinds raise SerializationError.
  void AddValue(const std::string& name, const Value& value);
  void AddEntry(Entry entry) { entries_.push_back(std::move(entry)); }
  const std::vector<Entry>& Entries() const { return entries_; }
  std::size_t MemberCount() const { return entries_.size(); }

private:
  std::vector<Entry> entries_;
};

// An object that writes its own entries.
class ISerializable {
public:
  virtual ~ISerializable() = default;
  virtual void GetObjectData(SerializationInfo& info) const = 0;
};

// Resolves a stored (library, class) name pair to a registered class, or null.
class SerializationBinder {
public:
  virtual ~SerializationBinder() = default;
  virtual const ClassEntry* BindToType(const std::string& assemblyName, const std::string& typeName) const = 0;
};

}  // namespace engine
