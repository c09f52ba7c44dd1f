#include "engine/resources/setting_loader.h"

#include <exception>  // failures of field setters
#include <string>     // messages

#include "engine/resources/json_error.h"  // schema failures, pointers

namespace engine {

std::shared_ptr<Object> ReadSetting(const nlohmann::json& doc, const AssetLoader& assets) {
  if (!doc.is_object()) ThrowSchema("", std::string("a setting object, found ") + doc.type_name());
  for (const auto& item : doc.items())
    if (item.key() != "type" && item.key() != "fields") ThrowSchema(JsonAt().Key(item.key()), "one of type, fields");
  if (!doc.contains("type")) ThrowSchema("/type", "the setting's class name");
  const JsonAt root;
  const ClassEntry& cls = ReadClassName(doc.at("type"), root.Key("type"));
  if (cls.isBehaviour) ThrowSchema("/type", "a plain class (" + cls.fullName + " is a behaviour)");
  const auto& make = cls.factory ? cls.factory : cls.construct;
  if (!make) ThrowSchema("/type", "a class that can be made (" + cls.fullName + " has no default constructor)");
  std::vector<FieldInput> fields;
  const JsonAt fieldsAt = root.Key("fields");
  if (doc.contains("fields")) fields = ReadFields(cls, doc.at("fields"), fieldsAt, assets, false);
  std::shared_ptr<Object> obj = make();
  for (const FieldInput& f : fields) {
    try {
      f.field->set(*obj, f.value);
    } catch (const std::exception& e) {
      ThrowSchema(fieldsAt.Key(f.field->name), "a value field " + f.field->name + " accepts (" + e.what() + ")");
    }
  }
  return obj;
}

}  // namespace engine
