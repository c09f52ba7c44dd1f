/*
 * Answers questions about a parsed template: whether its root carries a behaviour class, and where
 * in the JSON file a node or field value sits. Locations are not stored but rebuilt from tree
 * positions: PlaceOf extends FieldPointer's result, which in turn extends NodePointer's.
 */
#include "engine/resources/template.h"

#include "engine/resources/json_error.h"  // pointer escaping

namespace engine {

bool Template::RootCarries(const ClassEntry& cls) const {
  if (nodes.empty()) return false;
  for (const auto& c : Root().components)
    if (c.entry == &cls || c.entry->IsSubclassOf(cls)) return true;
  return false;
}

std::string Template::NodePointer(std::size_t node) const {
  // Parents come before their children, so the parent of `node` is found below it.
  for (std::size_t p = 0; p < node; ++p) {
    const auto& kids = nodes[p].children;
    // The second child of the root becomes "/children/1"; a deeper node gets its parent's pointer
    // in front by recursion.
    for (std::size_t i = 0; i < kids.size(); ++i)
      if (kids[i] == node) return JsonPointerIndex(NodePointer(p) + "/children", i);
  }
  // Reached for the root, whose JSON pointer is the empty string.
  return "";
}

std::string Template::FieldPointer(std::size_t node, std::size_t component, const std::string& field) const {
  return JsonPointerKey(JsonPointerIndex(NodePointer(node) + "/components", component) + "/fields", field);
}

ValuePlace PlaceOf(const Template& t, std::size_t node, std::size_t component, const TemplateField& field,
                   const ValueRoute& route) {
  ValuePlace out{t.FieldPointer(node, component, field.field->name),
                 t.nodes[node].components[component].entry->name + "." + field.field->name};
  for (const ValueStep& step : route) {
    if (step.field) {
      out.pointer = JsonPointerKey(out.pointer, step.field->name);
      out.fieldPath += "." + step.field->name;
    } else {
      out.pointer = JsonPointerIndex(out.pointer, step.index);
      out.fieldPath += "[" + std::to_string(step.index) + "]";
    }
  }
  return out;
}

}  // namespace engine
