// Content values: what the "type" and "fields" entries of template and setting files turn into.
//
// Does: find a class by the name a file gives (a simple name only while one registered class
// has it); find a field of a class; read a JSON value straight into a field's storage by the
// field's shape (field_shape.h): booleans; whole numbers within the exact range of the C++
// integer (64-bit ones whole); numbers within float or double range; texts; enumeration
// members by name (enumeration registered in EnumRegistry) or number; vectors [x, y(, z(, w))];
// colours [r, g, b, a] or "#rrggbbaa"; lists of any of these; records {"Field": value, ...};
// references: null, {"asset": path} (a template, an asset of a registered kind or a setting
// asset, chosen by the referenced C++ class and loaded through the caller) or, in templates,
// {"node": path, "component": class} (collected with its route for the caller to resolve).
// Does not: resolve node references, log or read files; a value that does not fit raises the
// ContentFault of json_error.h, naming the JSON pointer, the field path and what was expected.
#pragma once

#include <string>  // names, paths
#include <vector>  // collected references

#include <nlohmann/json.hpp>  // file values

#include "engine/reflect/type_registry.h"      // classes and fields
#include "engine/resources/content_loaders.h"  // how references load
#include "engine/resources/json_error.h"       // places in the document
#include "engine/resources/template.h"         // value routes

namespace engine {

// A {"node": ..., "component": ...} value, found at `route` inside the field being read.
struct NodeReference {
  std::string path;                       // from the template root; "" is the root itself
  const ClassEntry* component = nullptr;  // null: the node itself
  ValueRoute route;
};

class ValueReader {
public:
  // Node references are collected into `nodes`; without it (setting assets) they are faults.
  ValueReader(const ContentLoaders& loaders, std::vector<NodeReference>* nodes) : loaders_(loaders), nodes_(nodes) {}

  // Reads `j` into `storage`, which holds a value of `shape`'s type. `at` names the value.
  void Read(const FieldShape& shape, void* storage, const nlohmann::json& j, const JsonAt& at);

private:
  void ReadInteger(const FieldShape& shape, void* storage, const nlohmann::json& j, const JsonAt& at);
  void ReadEnum(const FieldShape& shape, void* storage, const nlohmann::json& j, const JsonAt& at);
  void ReadFloats(const FieldShape& shape, void* storage, const nlohmann::json& j, const JsonAt& at);
  void ReadList(const FieldShape& shape, void* storage, const nlohmann::json& j, const JsonAt& at);
  void ReadRecord(const FieldShape& shape, void* storage, const nlohmann::json& j, const JsonAt& at);
  void ReadReference(const FieldShape& shape, void* storage, const nlohmann::json& j, const JsonAt& at);
  void ReadAsset(const FieldShape& shape, void* storage, const std::string& path, const JsonAt& at);

  const ContentLoaders& loaders_;
  std::vector<NodeReference>* nodes_;
  ValueRoute route_;  // from the field being read to the value being read
};

// The class named by `name`: its full name, or a simple name only one registered class has.
const ClassEntry& ReadClassName(const nlohmann::json& name, const JsonAt& at);

// The field `key` of `cls`; a fault at `at` when it has none.
const FieldEntry& FieldOf(const ClassEntry& cls, const std::string& key, const JsonAt& at);

// Faults at `at` unless content can write a value of `shape` (a list's elements included).
void CheckReadable(const FieldShape& shape, const std::string& fieldName, const JsonAt& at);

}  // namespace engine
