/*
 * Moves save records between objects and stored text. Saving serializes the record to bytes,
 * encodes them and writes the preference store; loading runs the same steps backwards, with the
 * byte decoding on the calling thread or a worker. Serialized and Deserialized sit in the middle
 * and match fields to bag entries by save name. The save and load calls turn serialization and
 * decoding exceptions into log lines, while SerializeToBytes lets them through.
 */
#include "game/framework/savedata/data_conver.h"

#include "engine/app/runtime.h"                        // the preference store, the module name
#include "engine/core/errors.h"                        // failure text
#include "engine/core/log.h"                           // the two failure lines
#include "engine/prefs/pref_store.h"                   // string values by key
#include "engine/serialization/base64.h"               // stored text
#include "engine/serialization/binary_formatter.h"     // the record stream
#include "game/framework/savedata/base_data.h"         // the save hook
#include "game/framework/savedata/save_attribute.h"    // saved fields

namespace Vantro::SaveData {
namespace {
std::string LibraryName() {
  // With no runtime current, a default AppInfo supplies the name, so bytes can be made and read
  // without a running application.
  if (engine::Runtime* rt = engine::Runtime::TryCurrent()) return rt->Info().ModuleFullName();
  return engine::AppInfo{}.ModuleFullName();
}

// A new formatter is built per call, so the calling thread and a worker do not share one; they
// share only the const binder.
engine::BinaryFormatter Formatter() {
  return engine::BinaryFormatter(engine::TypeRegistry::Main(), LibraryName(), &DataConver::Binder());
}

void LogFailure(const char* fixedText, const std::exception& e) {
  const std::string text = engine::FailureText(e);
  engine::Log::Error(text);
  std::string line = fixedText;
  // The fixed text must contain {0}: otherwise find returns npos and replace throws
  // std::out_of_range from inside the failure handling.
  line.replace(line.find("{0}"), 3, text);
  engine::Log::Error(line);
}

constexpr const char* kSerializeFailed = "数据序列化异常！错误：{0}";
constexpr const char* kDeserializeFailed = "数据反序列化异常！错误：{0}";

// The stored text of a key as bytes; nullopt for nothing stored, a FormatError for bad text.
std::optional<std::vector<uint8_t>> StoredBytes(const std::string& key) {
  const std::string text = engine::Runtime::Current().Prefs().GetString(key, "");
  if (text.empty()) return std::nullopt;
  auto bytes = engine::Base64Decode(text);
  if (!bytes) throw engine::FormatError("the value stored under \"" + key + "\" is not valid Base64");
  return bytes;
}
}  // namespace

const VersionDeserializationBinder& DataConver::Binder() {
  // A function-local static is built once on first use, even when two threads arrive together.
  static const VersionDeserializationBinder binder;
  return binder;
}

void DataConver::Serialized(const engine::Object& data, engine::SerializationInfo& info) {
  // typeid on the reference gives the runtime class, so the derived record's saved fields are
  // found although the parameter is the base type.
  const engine::ClassEntry& type = engine::TypeRegistry::Main().Require(typeid(data));
  for (const auto& [field, attribute] : GetData<SaveAttribute>(type)) info.AddValue(attribute->Name, field->get(data));
}

void DataConver::Deserialized(engine::Object& data, const engine::SerializationInfo& info) {
  const engine::ClassEntry& type = engine::TypeRegistry::Main().Require(typeid(data));
  const auto saved = GetData<SaveAttribute>(type);
  // Names without a partner are skipped on both sides. A stream holding a and b, restored into a
  // class with b and c, sets b, ignores a and leaves c at its initial value.
  for (const auto& entry : info.Entries())
    for (const auto& [field, attribute] : saved)
      if (attribute->Name == entry.name) field->set(data, entry.value);
}

std::vector<uint8_t> DataConver::SerializeToBytes(const engine::Object& obj) { return Formatter().Serialize(obj); }

bool DataConver::SaveToPlayerPrefs(const engine::Object& obj, const std::string& path) {
  std::vector<uint8_t> bytes;
  try {
    bytes = SerializeToBytes(obj);
  } catch (const std::exception& e) {
    LogFailure(kSerializeFailed, e);
    return false;
  }
  // Reached only after serialization succeeded, so a failing record leaves the previously stored
  // value in place.
  engine::Runtime::Current().Prefs().SetString(path, engine::Base64Encode(bytes));
  return true;
}

std::shared_ptr<engine::Object> DataConver::LoadPlayerPrefs(const std::string& key) {
  std::optional<std::vector<uint8_t>> bytes;
  try {
    bytes = StoredBytes(key);
  } catch (const std::exception& e) {
    // Damaged text is treated like bytes that do not deserialize: the record keeps its defaults.
    LogFailure(kDeserializeFailed, e);
    return nullptr;
  }
  // Nothing stored is not a failure, so it answers null without logging.
  if (!bytes) return nullptr;
  return DeSerializeFromBytes(*bytes);
}

std::shared_ptr<engine::Object> DataConver::DeSerializeFromBytes(const std::vector<uint8_t>& bytes) {
  try {
    return Formatter().Deserialize(bytes.data(), bytes.size());
  } catch (const std::exception& e) {
    LogFailure(kDeserializeFailed, e);
    return nullptr;
  }
}

std::future<std::shared_ptr<engine::Object>> DataConver::DeSerializeFromBytesAsync(std::vector<uint8_t> bytes) {
  // The bytes are moved into the task, so the worker does not depend on the caller's buffer. A
  // future from std::async waits in its destructor, so dropping it unread blocks until decoding
  // ends.
  return std::async(std::launch::async, [b = std::move(bytes)] { return DeSerializeFromBytes(b); });
}

std::future<std::shared_ptr<engine::Object>> DataConver::LoadFromPlayerPrefs(const std::string& key) {
  std::optional<std::vector<uint8_t>> bytes;
  try {
    // The store is read and the Base64 decoded on the calling thread; only the record stream is
    // left to the worker.
    bytes = StoredBytes(key);
  } catch (const std::exception& e) {
    // As LoadPlayerPrefs: damaged text logs the two lines and answers nothing.
    LogFailure(kDeserializeFailed, e);
    bytes.reset();
  }
  if (!bytes) {
    std::promise<std::shared_ptr<engine::Object>> none;
    // The value is set before the future is handed out, so get returns at once and no thread is
    // started.
    none.set_value(nullptr);
    return none.get_future();
  }
  return DeSerializeFromBytesAsync(std::move(*bytes));
}

std::vector<const engine::ClassEntry*> DataConver::GetSubClasses(const engine::ClassEntry& type) {
  std::vector<const engine::ClassEntry*> out;
  for (const engine::ClassEntry* c : engine::TypeRegistry::Main().All())
    if (c->IsSubclassOf(type)) out.push_back(c);
  return out;
}

void BaseData::GetObjectData(engine::SerializationInfo& info) const { DataConver::Serialization(*this, info); }

}  // namespace Vantro::SaveData
