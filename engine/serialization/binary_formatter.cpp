/*
 * Turns one object into an nrbf::ClassRecord and back, with a SerializationInfo as the bag in
 * between. Saving looks the class up in the registry, lets the object fill the bag and hands the
 * record to nrbf::Write. Loading runs nrbf::Read to the end first, so malformed bytes throw before
 * the binder or a restore constructor is involved.
 */
#include "engine/serialization/binary_formatter.h"

#include "engine/core/errors.h"              // SerializationError
#include "engine/reflect/type_registry.h"    // classes and restore constructors
#include "engine/serialization/nrbf.h"       // the record stream

namespace engine {

std::vector<uint8_t> BinaryFormatter::Serialize(const Object& obj) const {
  const ClassEntry* entry = registry_.ClassOf(obj);
  if (!entry) throw SerializationError("the object's class is not registered");
  auto* hook = dynamic_cast<const ISerializable*>(&obj);
  if (!hook) throw SerializationError("class " + entry->fullName + " is not serializable");
  SerializationInfo info;
  hook->GetObjectData(info);
  nrbf::ClassRecord record;
  record.libraryName = libraryName_;
  record.className = entry->fullName;
  // Member is {name, type, value} but Entry is {name, value, type}; Deserialize swaps them back.
  for (const auto& e : info.Entries()) record.members.push_back(nrbf::Member{e.name, e.type, e.value});
  return nrbf::Write(record);
}

std::shared_ptr<Object> BinaryFormatter::Deserialize(const uint8_t* data, std::size_t size) const {
  nrbf::ClassRecord record = nrbf::Read(data, size);
  // A null binder resolves nothing, so each load then throws just below.
  const ClassEntry* entry = binder_ ? binder_->BindToType(record.libraryName, record.className) : nullptr;
  if (!entry) throw SerializationError("unable to find class \"" + record.className + "\" of \"" + record.libraryName + "\"");
  if (!entry->restore) throw SerializationError("class " + entry->fullName + " cannot be restored");
  SerializationInfo info;
  for (auto& m : record.members) info.AddEntry({m.name, m.value, m.type});
  return entry->restore(info);
}

}  // namespace engine
