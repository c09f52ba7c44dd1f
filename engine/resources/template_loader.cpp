#include "engine/resources/template_loader.h"

#include <string>  // pointers, names
#include <vector>  // pending references

#include "engine/resources/json_error.h"  // schema failures, pointers

namespace engine {
namespace {

struct PendingReference {
  std::size_t node, component, field;
  NodeReference target;
  std::string pointer;
};

class TreeReader {
public:
  explicit TreeReader(const AssetLoader& assets) : assets_(assets) {}

  Template Read(const nlohmann::json& doc) {
    ReadNode(doc, "");
    for (const auto& ref : pending_) Resolve(ref);
    return std::move(out_);
  }

private:
  std::size_t ReadNode(const nlohmann::json& j, const std::string& at) {
    if (!j.is_object()) ThrowSchema(at, std::string("a node object, found ") + j.type_name());
    for (const auto& item : j.items()) {
      static const char* const keys[] = {"name", "tag", "active", "position", "euler", "scale", "components", "children"};
      bool known = false;
      for (const char* k : keys) known = known || item.key() == k;
      if (!known)
        ThrowSchema(JsonPointerKey(at, item.key()), "one of name, tag, active, position, euler, scale, components, children");
    }
    const std::size_t index = out_.nodes.size();
    out_.nodes.emplace_back();
    TemplateNode node;
    if (!j.contains("name") || !j.at("name").is_string()) ThrowSchema(JsonPointerKey(at, "name"), "the node's name (a text)");
    node.name = j.at("name").get<std::string>();
    if (j.contains("tag")) {
      if (!j.at("tag").is_string()) ThrowSchema(JsonPointerKey(at, "tag"), "a tag (a text)");
      node.tag = j.at("tag").get<std::string>();
    }
    if (j.contains("active")) {
      if (!j.at("active").is_boolean()) ThrowSchema(JsonPointerKey(at, "active"), "true or false");
      node.active = j.at("active").get<bool>();
    }
    if (j.contains("position")) node.position = ReadVec3(j.at("position"), JsonPointerKey(at, "position"));
    if (j.contains("euler")) node.euler = ReadVec3(j.at("euler"), JsonPointerKey(at, "euler"));
    if (j.contains("scale")) node.scale = ReadVec3(j.at("scale"), JsonPointerKey(at, "scale"));
    if (j.contains("components")) {
      const std::string cat = JsonPointerKey(at, "components");
      const auto& list = j.at("components");
      if (!list.is_array()) ThrowSchema(cat, "a list of components");
      for (std::size_t i = 0; i < list.size(); ++i)
        node.components.push_back(ReadComponent(list[i], JsonPointerIndex(cat, i), index, i));
    }
    out_.nodes[index] = std::move(node);
    if (j.contains("children")) {
      const std::string cat = JsonPointerKey(at, "children");
      const auto& list = j.at("children");
      if (!list.is_array()) ThrowSchema(cat, "a list of child nodes");
      for (std::size_t i = 0; i < list.size(); ++i) {
        const std::size_t child = ReadNode(list[i], JsonPointerIndex(cat, i));
        out_.nodes[index].children.push_back(child);
      }
    }
    return index;
  }

  TemplateComponent ReadComponent(const nlohmann::json& j, const std::string& at, std::size_t node, std::size_t slot) {
    if (!j.is_object()) ThrowSchema(at, std::string("a component object, found ") + j.type_name());
    for (const auto& item : j.items())
      if (item.key() != "type" && item.key() != "enabled" && item.key() != "fields")
        ThrowSchema(JsonPointerKey(at, item.key()), "one of type, enabled, fields");
    const std::string tat = JsonPointerKey(at, "type");
    if (!j.contains("type")) ThrowSchema(tat, "the component's class name");
    TemplateComponent c;
    c.entry = &ReadClassName(j.at("type"), tat);
    if (!c.entry->isBehaviour) ThrowSchema(tat, "a behaviour class (" + c.entry->fullName + " is not one)");
    if (!c.entry->construct) ThrowSchema(tat, "a behaviour class that can be made (" + c.entry->fullName + " is abstract)");
    if (j.contains("enabled")) {
      if (!j.at("enabled").is_boolean()) ThrowSchema(JsonPointerKey(at, "enabled"), "true or false");
      c.enabled = j.at("enabled").get<bool>();
    }
    if (j.contains("fields")) {
      auto inputs = ReadFields(*c.entry, j.at("fields"), JsonPointerKey(at, "fields"), assets_, true);
      for (auto& in : inputs) {
        if (in.isNodeReference) pending_.push_back({node, slot, c.fields.size(), in.node, in.pointer});
        c.fields.push_back(TemplateField{in.field, std::move(in.value), kNoTemplateNode, kNoTemplateNode, in.pointer});
      }
    }
    return c;
  }

  static glm::vec3 ReadVec3(const nlohmann::json& j, const std::string& at) {
    if (!j.is_array() || j.size() != 3) ThrowSchema(at, "three numbers [x, y, z]");
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) {
      if (!j[i].is_number()) ThrowSchema(JsonPointerIndex(at, i), std::string("a number, found ") + j[i].type_name());
      v[i] = j[i].get<float>();
    }
    return v;
  }

  // The node at a path of child names from the root; kNoTemplateNode when there is none.
  std::size_t FindNode(const std::string& path) const {
    std::size_t cur = 0;
    if (path.empty()) return cur;
    std::size_t start = 0;
    while (true) {
      const std::size_t slash = path.find('/', start);
      const std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      std::size_t next = kNoTemplateNode;
      for (std::size_t c : out_.nodes[cur].children)
        if (out_.nodes[c].name == segment) {
          next = c;
          break;
        }
      if (next == kNoTemplateNode) return next;
      cur = next;
      if (slash == std::string::npos) return cur;
      start = slash + 1;
    }
  }

  void Resolve(const PendingReference& ref) {
    const std::size_t target = FindNode(ref.target.path);
    if (target == kNoTemplateNode)
      ThrowSchema(JsonPointerKey(ref.pointer, "node"), "a node path inside the template (no node \"" + ref.target.path + "\")");
    TemplateField& f = out_.nodes[ref.node].components[ref.component].fields[ref.field];
    f.node = target;
    if (!ref.target.component) return;
    const auto& comps = out_.nodes[target].components;
    for (std::size_t i = 0; i < comps.size(); ++i) {
      if (comps[i].entry == ref.target.component || comps[i].entry->IsSubclassOf(*ref.target.component)) {
        f.component = i;
        return;
      }
    }
    ThrowSchema(JsonPointerKey(ref.pointer, "component"),
                "a behaviour of class " + ref.target.component->fullName + " on " +
                    (ref.target.path.empty() ? std::string("the template root") : "node \"" + ref.target.path + "\""));
  }

  const AssetLoader& assets_;
  Template out_;
  std::vector<PendingReference> pending_;
};

}  // namespace

bool Template::RootCarries(const ClassEntry& cls) const {
  if (nodes.empty()) return false;
  for (const auto& c : Root().components)
    if (c.entry == &cls || c.entry->IsSubclassOf(cls)) return true;
  return false;
}

Template ReadTemplate(const nlohmann::json& doc, const AssetLoader& assets) { return TreeReader(assets).Read(doc); }

}  // namespace engine
