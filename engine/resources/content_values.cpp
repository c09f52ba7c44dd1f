/*
 * Turns JSON values into C++ fields, driven by the field's shape. Read switches on the shape's
 * kind; lists and records call it again for their parts, so nesting in the shape is followed by
 * recursion. Each level extends two parallel trails: the JsonAt on the stack, which tells a fault
 * where it sits, and route_, which tells a node reference how to reach its slot later. Assets are
 * loaded at once through the loaders, while node references are only collected. A value that does
 * not fit throws and ends the read, so parts stored before it stay stored.
 */
#include "engine/resources/content_values.h"

#include <cfloat>   // float range of vector and colour components
#include <cmath>    // magnitudes
#include <cstdint>  // integer ranges

#include "engine/reflect/enum_registry.h"  // enumeration members by name
#include "engine/resources/asset_kinds.h"  // which classes are asset kinds

namespace engine {
namespace {

// ", found 1.5" for numbers, ", found string" for anything else.
std::string Found(const nlohmann::json& j) { return ", found " + (j.is_number() ? j.dump() : std::string(j.type_name())); }

// True when the whole number `j` lies in [min, max].
bool InRange(const nlohmann::json& j, int64_t min, uint64_t max) {
  // The library keeps parsed non-negative numbers as unsigned, and one above the int64_t maximum
  // would turn negative if read as signed. Only max is compared here, since the minimum of a C++
  // integer type is never above zero.
  if (j.is_number_unsigned()) return j.get<uint64_t>() <= max;
  const int64_t n = j.get<int64_t>();
  // Negative numbers must skip the cast: -1 as uint64_t is 18446744073709551615 and would fail
  // every smaller max.
  return n >= min && (n < 0 || static_cast<uint64_t>(n) <= max);
}

// Stores without checking, so callers run InRange first. The signed and unsigned setters are kept
// apart so that 64-bit values arrive whole.
void SetWhole(const FieldShape& shape, void* storage, const nlohmann::json& j) {
  if (j.is_number_unsigned()) shape.setUnsigned(storage, j.get<uint64_t>());
  else shape.setSigned(storage, j.get<int64_t>());
}

std::string ClassName(std::type_index type) {
  const ClassEntry* e = TypeRegistry::Main().Find(type);
  return e ? e->fullName : type.name();
}

// The key must be present, because at() otherwise throws the library's own exception instead of a
// ContentFault; callers test contains() first. The result refers into obj and lives no longer than
// it.
const std::string& TextAt(const nlohmann::json& obj, const char* key, const JsonAt& at, const char* what) {
  const auto& v = obj.at(key);
  if (!v.is_string()) ThrowSchema(at.Key(key), std::string(what) + Found(v));
  return v.get_ref<const std::string&>();
}

// Gives -1 for a character that is no hex digit; both letter cases are accepted.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbbaa" -> four channels in 0..1; false when the text has another form.
bool ParseHexColour(const std::string& text, float* out) {
  if (text.size() != 9 || text[0] != '#') return false;
  // Channel c takes the two digits at 1 + 2c and 2 + 2c. In "#ff8000ff" channel 1 reads "80", 8 *
  // 16 + 0 = 128, and 128 / 255 is about 0.502. On a bad digit the channels before it are already
  // written, so out counts only when the result is true.
  for (int c = 0; c < 4; ++c) {
    const int hi = HexDigit(text[1 + 2 * c]);
    const int lo = HexDigit(text[2 + 2 * c]);
    if (hi < 0 || lo < 0) return false;
    out[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return true;
}

}  // namespace

// The shape must describe the object at storage, since the setters work on an untyped pointer.
// Every case returns except Other, which falls out to the fault at the end.
void ValueReader::Read(const FieldShape& shape, void* storage, const nlohmann::json& j, const JsonAt& at) {
  switch (shape.kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) ThrowSchema(at, "true or false" + Found(j));
      shape.setBool(storage, j.get<bool>());
      return;
    case FieldKind::Integer:
      return ReadInteger(shape, storage, j, at);
    case FieldKind::Float: {
      if (!j.is_number()) ThrowSchema(at, "a number" + Found(j));
      const double d = j.get<double>();
      // Tested before storing because the setter may narrow to float: 1e39 is a fine double but
      // lies beyond the float range of about 3.4e38.
      if (std::fabs(d) > shape.maxFloat)
        ThrowSchema(at, std::string("a number within ") + (shape.maxFloat < 1e300 ? "float" : "double") + " range, found " + j.dump());
      shape.setFloat(storage, d);
      return;
    }
    case FieldKind::Text:
      if (!j.is_string()) ThrowSchema(at, "a text" + Found(j));
      shape.setText(storage, j.get<std::string>());
      return;
    case FieldKind::Enum:
      return ReadEnum(shape, storage, j, at);
    case FieldKind::Vector:
    case FieldKind::Colour:
      return ReadFloats(shape, storage, j, at);
    case FieldKind::List:
      return ReadList(shape, storage, j, at);
    case FieldKind::Record:
      return ReadRecord(shape, storage, j, at);
    case FieldKind::Shared:
    case FieldKind::Pointer:
      return ReadReference(shape, storage, j, at);
    case FieldKind::Other:
      break;
  }
  ThrowSchema(at, "a value content files can hold (the field's C++ type is none of their kinds)");
}

void ValueReader::ReadInteger(const FieldShape& shape, void* storage, const nlohmann::json& j, const JsonAt& at) {
  if (!j.is_number_integer()) ThrowSchema(at, "a whole number" + Found(j));
  if (!InRange(j, shape.minInteger, shape.maxInteger))
    ThrowSchema(at, "a whole number from " + std::to_string(shape.minInteger) + " to " + std::to_string(shape.maxInteger) +
                        ", found " + j.dump());
  SetWhole(shape, storage, j);
}

void ValueReader::ReadEnum(const FieldShape& shape, void* storage, const nlohmann::json& j, const JsonAt& at) {
  // A number needs no registered names and is checked against the integer range alone, so one that
  // matches no member is accepted.
  if (j.is_number_integer()) {
    if (!InRange(j, shape.minInteger, shape.maxInteger))
      ThrowSchema(at, "a member number of " + shape.enumType + ", found " + j.dump());
    SetWhole(shape, storage, j);
    return;
  }
  if (!j.is_string()) ThrowSchema(at, "a member name of " + shape.enumType + Found(j));
  const EnumTable* table = EnumRegistry::Main().Find(shape.enumType);
  if (!table) ThrowSchema(at, "a member number of " + shape.enumType + " (its names are not registered)");
  const std::string& name = j.get_ref<const std::string&>();
  const auto n = table->ValueOf(name);
  if (!n) {
    std::string names;
    // The fault lists all registered members, so the author of the content can pick a correct one
    // from the message.
    for (const auto& m : table->members) names += (names.empty() ? "" : ", ") + m.first;
    ThrowSchema(at, "a member of " + shape.enumType + " (" + names + "), found \"" + name + "\"");
  }
  shape.setSigned(storage, *n);
}

void ValueReader::ReadFloats(const FieldShape& shape, void* storage, const nlohmann::json& j, const JsonAt& at) {
  const bool colour = shape.kind == FieldKind::Colour;
  const std::size_t count = colour ? 4 : static_cast<std::size_t>(shape.components);
  // Indexed by component count; the first two entries only fill the places of counts 0 and 1.
  static const char* const forms[] = {"", "", "two numbers [x, y]", "three numbers [x, y, z]", "four numbers [x, y, z, w]"};
  const std::string form = colour ? "a colour, [r, g, b, a] or \"#rrggbbaa\"" : forms[count];
  // Components gather here and reach the field in one call after the last has passed, so a fault
  // leaves the field's old vector or colour untouched.
  float v[4] = {0, 0, 0, 0};
  if (colour && j.is_string()) {
    if (!ParseHexColour(j.get_ref<const std::string&>(), v)) ThrowSchema(at, form + ", found \"" + j.get<std::string>() + "\"");
    shape.setFloats(storage, v);
    return;
  }
  if (!j.is_array() || j.size() != count)
    ThrowSchema(at, form + (j.is_array() ? ", found a list of " + std::to_string(j.size()) : Found(j)));
  for (std::size_t i = 0; i < count; ++i) {
    const JsonAt item = at.Index(i);
    if (!j[i].is_number()) ThrowSchema(item, "a number" + Found(j[i]));
    const double d = j[i].get<double>();
    if (std::fabs(d) > FLT_MAX) ThrowSchema(item, "a number within float range, found " + j[i].dump());
    v[i] = static_cast<float>(d);
  }
  shape.setFloats(storage, v);
}

void ValueReader::ReadList(const FieldShape& shape, void* storage, const nlohmann::json& j, const JsonAt& at) {
  if (!j.is_array()) ThrowSchema(at, "a list" + Found(j));
  const FieldShape& element = *shape.element;
  // The file's list replaces the default one instead of extending it. This comes after the array
  // test, so a value of the wrong type does not empty the field.
  shape.clear(storage);
  for (std::size_t i = 0; i < j.size(); ++i) {
    // Each element is read into an object of its own and then appended. Its address means nothing
    // to a node reference resolved later, which is why the index goes into route_.
    std::shared_ptr<void> box = element.make();
    route_.push_back(ValueStep{nullptr, i});
    Read(element, box.get(), j[i], at.Index(i));
    route_.pop_back();
    shape.append(storage, box.get());
  }
}

// Only the keys present are written; the record's other fields keep the values they had. An empty
// object therefore changes nothing.
void ValueReader::ReadRecord(const FieldShape& shape, void* storage, const nlohmann::json& j, const JsonAt& at) {
  const ClassEntry* record = TypeRegistry::Main().Find(shape.target);
  if (!j.is_object()) ThrowSchema(at, "a record {\"field\": value, ...} of " + (record ? record->fullName : ClassName(shape.target)) + Found(j));
  for (const auto& item : j.items()) {
    const JsonAt field = at.Field(item.key());
    // FieldOf has to run before the address is taken: it rejects unknown keys and fields
    // registered without a shape or address function.
    const FieldEntry& f = FieldOf(*record, item.key(), field);
    route_.push_back(ValueStep{&f, 0});
    Read(*f.shape, f.address(storage), item.value(), field);
    route_.pop_back();
  }
}

void ValueReader::ReadReference(const FieldShape& shape, void* storage, const nlohmann::json& j, const JsonAt& at) {
  // Node references need both a collector and a field whose target is an Object; the two
  // conditions are told apart further down to give each its own message.
  const bool nodes = nodes_ && shape.targetIsObject;
  const char* form = nodes ? "null, {\"asset\": path} or {\"node\": path}" : "null or {\"asset\": path}";
  if (j.is_null()) {
    if (shape.setObject) shape.setObject(storage, nullptr);
    else shape.setShared(storage, nullptr);
    return;
  }
  if (!j.is_object()) ThrowSchema(at, std::string(form) + Found(j));
  // Unknown keys are looked for first, so a misspelt one is reported at its own place and not as a
  // missing "asset" or "node".
  for (const auto& item : j.items())
    if (item.key() != "node" && item.key() != "component" && item.key() != "asset")
      ThrowSchema(at.Key(item.key()), "one of node, component, asset");
  if (j.contains("asset")) {
    if (j.size() != 1) ThrowSchema(at, "an asset reference alone, {\"asset\": path}");
    return ReadAsset(shape, storage, TextAt(j, "asset", at, "a resource path"), at.Key("asset"));
  }
  if (!j.contains("node")) ThrowSchema(at, form);
  if (!nodes_) ThrowSchema(at.Key("node"), "an asset reference (setting assets have no nodes)");
  if (!nodes) ThrowSchema(at.Key("node"), "an asset reference (the field refers to an asset, not to a node)");
  NodeReference ref;
  ref.path = TextAt(j, "node", at, "a node path");
  if (j.contains("component")) {
    const JsonAt cat = at.Key("component");
    const ClassEntry& cls = ReadClassName(j.at("component"), cat);
    if (!cls.isBehaviour) ThrowSchema(cat, "a behaviour class (" + cls.fullName + " is not one)");
    ref.component = &cls;
  }
  // The field itself is not written here. The route is copied because route_ shrinks again as the
  // enclosing lists and records return.
  ref.route = route_;
  nodes_->push_back(std::move(ref));
}

void ValueReader::ReadAsset(const FieldShape& shape, void* storage, const std::string& path, const JsonAt& at) {
  if (shape.target == std::type_index(typeid(Template))) {
    auto t = loaders_.templ ? loaders_.templ(path) : nullptr;
    if (!t) ThrowSchema(at, "a template that loads (\"" + path + "\")");
    shape.setShared(storage, std::move(t));
    return;
  }
  if (!shape.targetIsObject) ThrowSchema(at, "no asset (the field's class " + std::string(shape.target.name()) + " is no content kind)");
  // A registered kind takes precedence; only Object classes without one are loaded as setting
  // assets.
  if (const AssetKind* kind = AssetKinds::Main().Find(shape.target)) {
    auto asset = loaders_.asset ? loaders_.asset(path, shape.target) : nullptr;
    if (!asset) ThrowSchema(at, "a " + kind->name + " that loads (\"" + path + "\")");
    if (!shape.setObject(storage, asset)) ThrowSchema(at, "a " + kind->name + " of class " + ClassName(shape.target));
    return;
  }
  auto setting = loaders_.setting ? loaders_.setting(path) : nullptr;
  if (!setting) ThrowSchema(at, "a setting asset that loads (\"" + path + "\")");
  // The setting loader is not told the wanted class, so a mismatch shows only when setObject
  // refuses the object. The message then names both classes.
  if (!shape.setObject(storage, setting)) {
    const ClassEntry* have = TypeRegistry::Main().ClassOf(*setting);
    ThrowSchema(at, "a setting of class " + ClassName(shape.target) + " (\"" + path + "\" makes " +
                        (have ? have->fullName : "an unregistered class") + ")");
  }
}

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

const FieldEntry& FieldOf(const ClassEntry& cls, const std::string& key, const JsonAt& at) {
  const FieldEntry* f = cls.FindField(key);
  if (!f) ThrowSchema(at, "a field of " + cls.fullName + " (it has no field \"" + key + "\")");
  if (!f->shape || !f->address) ThrowSchema(at, "a field content files can set (" + key + " was registered without a shape)");
  // Checked for each field before its value is looked at, so an unsupported type faults even when
  // the file gives an empty list.
  CheckReadable(*f->shape, key, at);
  return *f;
}

// Lists are peeled down to their innermost element: a list of lists of integers is judged as an
// integer. A list that cannot make or append stops the loop and is refused below.
void CheckReadable(const FieldShape& shape, const std::string& fieldName, const JsonAt& at) {
  const FieldShape* s = &shape;
  while (s->kind == FieldKind::List && s->make && s->append) s = s->element;
  bool ok = s->kind != FieldKind::Other && s->kind != FieldKind::List && s->make;
  if (s->kind == FieldKind::Record) {
    const ClassEntry* record = TypeRegistry::Main().Find(s->target);
    // A record's class must also be registered, and as a record, because its fields are found
    // through the registry.
    ok = ok && record && record->isRecord;
  }
  if (!ok) ThrowSchema(at, "a field content files can set (" + fieldName + " has a type they cannot hold)");
}

}  // namespace engine
