/*
 * Builds one setting object from a parsed document: checks the outer shape, resolves the class,
 * makes the object, then reads each given field straight into its memory. Faults are thrown with
 * the place they belong to, and the object is returned only once all fields have been read.
 */
#include "engine/resources/setting_loader.h"

#include <string>  // messages

#include "engine/resources/json_error.h"  // schema failures, places

namespace engine {

std::shared_ptr<Object> ReadSetting(const nlohmann::json& doc, const ContentLoaders& loaders) {
  if (!doc.is_object()) ThrowSchema("", std::string("a setting object, found ") + doc.type_name());
  const JsonAt root;
  // Unknown keys are refused first, so a misspelled "fields" is reported instead of leaving the
  // setting at its defaults.
  for (const auto& item : doc.items())
    if (item.key() != "type" && item.key() != "fields") ThrowSchema(root.Key(item.key()), "one of type, fields");
  const JsonAt tat = root.Key("type");
  if (!doc.contains("type")) ThrowSchema(tat, "the setting's class name");
  const ClassEntry& cls = ReadClassName(doc.at("type"), tat);
  if (cls.isBehaviour) ThrowSchema(tat, "a plain class (" + cls.fullName + " is a behaviour)");
  if (cls.isRecord) ThrowSchema(tat, "a class of setting assets (" + cls.fullName + " is a record, held in fields)");
  // A factory takes precedence over the plain constructor when the class has both.
  const auto& make = cls.factory ? cls.factory : cls.construct;
  if (!make) ThrowSchema(tat, "a class that can be made (" + cls.fullName + " has no default constructor)");
  std::shared_ptr<Object> obj = make();
  // Fields the file does not mention keep the values the object was made with.
  if (!doc.contains("fields")) return obj;
  const JsonAt fat = root.Key("fields");
  const auto& fields = doc.at("fields");
  if (!fields.is_object()) ThrowSchema(fat, std::string("an object of field values, found ") + fields.type_name());
  ValueReader reader(loaders, nullptr);
  for (const auto& item : fields.items()) {
    const JsonAt vat = fat.Field(item.key(), cls.name);
    const FieldEntry& field = FieldOf(cls, item.key(), vat);
    reader.Read(*field.shape, field.address(field.owner->self(*obj)), item.value(), vat);
  }
  return obj;
}

}  // namespace engine
