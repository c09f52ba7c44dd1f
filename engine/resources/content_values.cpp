#include "engine/resources/content_values.h"

#include <cstdint>  // 32-bit range checks

#include "engine/reflect/enum_registry.h"  // enumeration members by name
#include "engine/resources/json_error.h"   // schema failures, pointers

namespace engine {
namespace {

// ", found 1.5" for numbers, ", found string" for anything else.
std::string Found(const nlohmann::json& j) { return ", found " + (j.is_number() ? j.dump() : std::string(j.type_name())); }

Value ReadInt(const nlohmann::json& j, const JsonAt& at) {
  if (!j.is_number_integer()) ThrowSchema(at, "a whole number" + Found(j));
  if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)
                             : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX))
    ThrowSchema(at, "a whole number within 32 bits, found " + j.dump());
  return Value(static_cast<int32_t>(j.get<int64_t>()));
}

Value ReadEnum(const FieldEntry& field, const nlohmann::json& j, const JsonAt& at) {
  const EnumTable* table = EnumRegistry::Main().Find(field.enumType);
  if (j.is_number_integer()) {
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
      ThrowSchema(at, "a member number of " + field.enumType + ", found " + j.dump());
    const int64_t n = j.get<int64_t>();
    return Value(EnumValue{field.enumType, n, table ? table->NameOf(n) : std::to_string(n)});
  }
  if (!j.is_string()) ThrowSchema(at, "a member name of " + field.enumType + Found(j));
  const std::string name = j.get<std::string>();
  if (!table) ThrowSchema(at, "a member number of " + field.enumType + " (its names are not registered)");
  const auto n = table->ValueOf(name);
  if (!n) {
    std::string names;
    for (const auto& m : table->members) names += (names.empty() ? "" : ", ") + m.first;
    ThrowSchema(at, "a member of " + field.enumType + " (" + names + "), found \"" + name + "\"");
  }
  return Value(EnumValue{field.enumType, *n, name});
}

const std::string& TextAt(const nlohmann::json& obj, const char* key, const JsonAt& at, const char* what) {
  const auto& v = obj.at(key);
  if (!v.is_string()) ThrowSchema(at.Key(key), std::string(what) + Found(v));
  return v.get_ref<const std::string&>();
}

void ReadObject(FieldInput& in, const nlohmann::json& j, const JsonAt& at, const AssetLoader& assets, bool nodesAllowed) {
  const char* shape = nodesAllowed ? "null, {\"node\": path} or {\"asset\": path}" : "null or {\"asset\": path}";
  if (j.is_null()) return;  // none
  if (!j.is_object()) ThrowSchema(at, std::string(shape) + Found(j));
  for (const auto& item : j.items())
    if (item.key() != "node" && item.key() != "component" && item.key() != "asset")
      ThrowSchema(at.Key(item.key()), "one of node, component, asset");
  if (j.contains("asset")) {
    if (j.size() != 1) ThrowSchema(at, "an asset reference alone, {\"asset\": path}");
    const std::string& path = TextAt(j, "asset", at, "a resource path");
    auto asset = assets ? assets(path) : nullptr;
    if (!asset) ThrowSchema(at.Key("asset"), "a setting asset that loads (\"" + path + "\")");
    in.value = Value(std::move(asset));
    return;
  }
  if (!j.contains("node")) ThrowSchema(at, shape);
  if (!nodesAllowed) ThrowSchema(at.Key("node"), "an asset reference (setting assets have no nodes)");
  in.isNodeReference = true;
  in.node.path = TextAt(j, "node", at, "a node path");
  if (j.contains("component")) {
    const JsonAt cat = at.Key("component");
    const ClassEntry& cls = ReadClassName(j.at("component"), cat);
    if (!cls.isBehaviour) ThrowSchema(cat, "a behaviour class (" + cls.fullName + " is not one)");
    in.node.component = &cls;
  }
}

}  // namespace

const ClassEntry& ReadClassName(const nlohmann::json& name, const JsonAt& at) {
  if (!name.is_string()) ThrowSchema(at, "a class name" + Found(name));
  const std::string& text = name.get_ref<const std::string&>();
  const TypeRegistry& registry = TypeRegistry::Main();
  if (const ClassEntry* e = registry.FindByFullName(text)) return *e;
  const ClassEntry* match = nullptr;
  std::string all;
  for (const ClassEntry* e : registry.All()) {
    if (e->name != text) continue;
    all += (all.empty() ? "" : ", ") + e->fullName;
    if (!match) match = e;
  }
  if (!match) ThrowSchema(at, "a registered class, found \"" + text + "\"");
  if (all != match->fullName) ThrowSchema(at, "a full class name (\"" + text + "\" names " + all + ")");
  return *match;
}

std::vector<FieldInput> ReadFields(const ClassEntry& cls, const nlohmann::json& fields, const JsonAt& fieldsAt,
                                   const AssetLoader& assets, bool nodesAllowed) {
  if (!fields.is_object()) ThrowSchema(fieldsAt, "an object of field values" + Found(fields));
  std::vector<FieldInput> out;
  for (const auto& item : fields.items()) {
    FieldInput in;
    const JsonAt at = fieldsAt.Key(item.key());
    in.field = cls.FindField(item.key());
    if (!in.field) ThrowSchema(at, "a field of " + cls.fullName + " (it has no field \"" + item.key() + "\")");
    const nlohmann::json& j = item.value();
    switch (in.field->valueType) {
      case TypeTag::Bool:
        if (!j.is_boolean()) ThrowSchema(at, "true or false" + Found(j));
        in.value = Value(j.get<bool>());
        break;
      case TypeTag::Int32:
        in.value = ReadInt(j, at);
        break;
      case TypeTag::Float:
        if (!j.is_number()) ThrowSchema(at, "a number" + Found(j));
        in.value = Value(j.get<double>());
        break;
      case TypeTag::Text:
        if (!j.is_string()) ThrowSchema(at, "a text" + Found(j));
        in.value = Value(j.get<std::string>());
        break;
      case TypeTag::Enum:
        in.value = ReadEnum(*in.field, j, at);
        break;
      case TypeTag::Object:
        ReadObject(in, j, at, assets, nodesAllowed);
        break;
      case TypeTag::Other:
        ThrowSchema(at, "a field content files can set (" + item.key() + " has a type they cannot hold)");
    }
    out.push_back(std::move(in));
  }
  return out;
}

}  // namespace engine
