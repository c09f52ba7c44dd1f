// Template: the parsed description of a template file — a tree of nodes with their pose, tag,
// shown flag and behaviours with field values — from which copies are built in the scene.
//
// Does: hold everything a copy needs, already checked against the type registry: classes
// resolved to entries, field values converted, node and component references resolved to
// positions in this description. Does not: hold scene nodes; copies are made by
// InstantiateTemplate (template_instantiate.h).
#pragma once

#include <cstddef>  // node and component positions
#include <string>   // names, paths
#include <vector>   // nodes, components, fields

#include <glm/glm.hpp>  // pose vectors

#include <memory>   // field values

#include "engine/reflect/type_registry.h"  // class and field entries

namespace engine {

constexpr std::size_t kNoTemplateNode = static_cast<std::size_t>(-1);

// One step from a field's value to a value inside it: a field of a record, or (when `field`
// is null) an element of a list.
struct ValueStep {
  const FieldEntry* field = nullptr;
  std::size_t index = 0;
};
using ValueRoute = std::vector<ValueStep>;

// A reference, somewhere inside a field's value, to a node of the copy or to a behaviour on it.
struct TemplateReference {
  ValueRoute route;                         // empty: the field itself
  std::size_t node = kNoTemplateNode;       // that node of the copy
  std::size_t component = kNoTemplateNode;  // ... or that behaviour of the node
};

struct TemplateField {
  const FieldEntry* field = nullptr;
  // The value, already of the field's C++ type (made by its shape), copied into every copy;
  // node and behaviour references inside it are null here and set per copy.
  std::shared_ptr<const void> value;
  std::vector<TemplateReference> references;
};

struct TemplateComponent {
  const ClassEntry* entry = nullptr;  // a behaviour class that can be constructed
  bool enabled = true;
  std::vector<TemplateField> fields;
};

struct TemplateNode {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  glm::vec3 position{0.0f};
  glm::vec3 euler{0.0f};  // degrees
  glm::vec3 scale{1.0f};
  std::vector<TemplateComponent> components;
  std::vector<std::size_t> children;  // positions in Template::nodes
};

struct Template {
  std::string path;  // resource path, e.g. "Prefabs/Road/Straight"
  std::string file;  // the file it was read from
  std::vector<TemplateNode> nodes;  // depth-first, parents before children; nodes[0] is the root

  const TemplateNode& Root() const { return nodes.front(); }
  // True when the root carries a behaviour of class `cls` or derived from it.
  bool RootCarries(const ClassEntry& cls) const;
  // The JSON pointer of a node, or of a field value of one of its components, in the file
  // ("/children/1/components/0/fields/Length"); made only for error lines.
  std::string NodePointer(std::size_t node) const;
  std::string FieldPointer(std::size_t node, std::size_t component, const std::string& field) const;
};

// The JSON pointer and the field path ("ResPiece.Lanes[2].Target") of a value inside the
// field `field` of component `component` on node `node`; for error lines.
struct ValuePlace {
  std::string pointer;
  std::string fieldPath;
};
ValuePlace PlaceOf(const Template& t, std::size_t node, std::size_t component, const TemplateField& field,
                   const ValueRoute& route);

}  // namespace engine
