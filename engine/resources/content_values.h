// Content values: what the "type" and "fields" entries of template and setting files turn into.
//
// Does: find a class by the name a file gives; convert each JSON field value by the field's
// TypeTag — Int32 from an integer, Float from a number, Bool, Text from a string, Enum from a
// member name (enumeration registered in EnumRegistry) or a number, Object from null, an asset
// reference {"asset": path} (loaded through the caller) or a node reference {"node": path,
// "component": class} (left for the caller to resolve).
// Does not: resolve node references, set fields or log; a value that does not fit raises the
// schema failure of json_error.h.
#pragma once

#include <functional>  // asset loader
#include <memory>      // loaded assets
#include <string>      // names, pointers
#include <vector>      // field lists

#include <nlohmann/json.hpp>  // file values

#include "engine/core/value.h"             // converted values
#include "engine/reflect/type_registry.h"  // classes and fields
#include "engine/resources/json_error.h"   // places in the document

namespace engine {

// Loads the asset at a resource path; null (after logging) when it cannot.
using AssetLoader = std::function<std::shared_ptr<Object>(const std::string& path)>;

struct NodeReference {
  std::string path;                    // from the template root; "" is the root itself
  const ClassEntry* component = nullptr;  // null: the node itself
};

struct FieldInput {
  const FieldEntry* field = nullptr;
  Value value;
  bool isNodeReference = false;
  NodeReference node;
};

// The class named by `name`: its full name, or a simple name only one registered class has.
const ClassEntry& ReadClassName(const nlohmann::json& name, const JsonAt& at);

// Every entry of a "fields" object, converted for class `cls`. Node references are allowed
// only when `nodesAllowed` (templates; setting assets have no nodes).
std::vector<FieldInput> ReadFields(const ClassEntry& cls, const nlohmann::json& fields, const JsonAt& at,
                                   const AssetLoader& assets, bool nodesAllowed);

}  // namespace engine
