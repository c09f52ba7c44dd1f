// DataConver: save records to Base64 text in the preference store and back.
//
// Per record one store entry: key = the record class's simple name, value = Base64 of a binary
// record stream (the class's full name, the program's library name, the saved fields as 32-bit
// integers named by their save names). Failures never stop the game: a failed write logs two
// error lines and answers false; a value that does not decode (not Base64, not a stream, a class
// that is not a save record, a failing restore) logs two error lines and answers nothing.
//
// The waitable forms run the decoding of the bytes on a worker thread and answer the same way
// (nothing, after the two lines); their futures never hold a failure. Restoring a GameData
// reads DebugSetting, so call them after the setting assets are loaded (the game's load does).
#pragma once

#include <cstdint>  // bytes
#include <future>   // waitable forms
#include <memory>   // records
#include <string>   // keys
#include <utility>  // pairs
#include <vector>   // bytes, class lists

#include "engine/core/object.h"                                       // records
#include "engine/reflect/type_registry.h"                             // classes and fields
#include "engine/serialization/serialization_info.h"                  // the bag
#include "game/framework/expand/reflection_expand.h"                  // field query
#include "game/framework/savedata/version_deserialization_binder.h"  // Binder

namespace Vantro::SaveData {

class DataConver {
public:
  static const VersionDeserializationBinder& Binder();

  static void Serialization(const engine::Object& data, engine::SerializationInfo& info) { Serialized(data, info); }
  static void Deserialization(engine::Object& data, const engine::SerializationInfo& info) { Deserialized(data, info); }
  static void Serialized(const engine::Object& data, engine::SerializationInfo& info);
  static void Deserialized(engine::Object& data, const engine::SerializationInfo& info);

  // The class's visible fields that carry a T attribute, in field order.
  template <class T>
  static std::vector<std::pair<const engine::FieldEntry*, Expand::AttributePtr<T>>> GetData(const engine::ClassEntry& data) {
    return Expand::ReflectionExpand::GetFieldAttributes<T>(data);
  }

  static bool SaveToPlayerPrefs(const engine::Object& obj, const std::string& path);
  static std::shared_ptr<engine::Object> LoadPlayerPrefs(const std::string& key);
  static std::shared_ptr<engine::Object> DeSerializeFromBytes(const std::vector<uint8_t>& bytes);
  static std::future<std::shared_ptr<engine::Object>> LoadFromPlayerPrefs(const std::string& key);
  static std::future<std::shared_ptr<engine::Object>> DeSerializeFromBytesAsync(std::vector<uint8_t> bytes);

  // The bytes a record is stored as (no store access); raises the serializer's failure.
  static std::vector<uint8_t> SerializeToBytes(const engine::Object& obj);

  static std::vector<const engine::ClassEntry*> GetSubClasses(const engine::ClassEntry& type);
  static bool IsSubClass(const engine::ClassEntry& type, const engine::ClassEntry& baseType) {
    return type.IsSubclassOf(baseType);
  }
};

}  // namespace Vantro::SaveData
