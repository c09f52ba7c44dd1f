/*
 * Turns a template document into a Template in two passes over shared state. ReadNode walks the
 * JSON depth-first, appends nodes to out_ and queues each node reference found in a field value in
 * pending_. Once the whole tree exists, Resolve turns the queued paths into positions, because a
 * reference may name a node that is read later. A fault in either pass ends the read through
 * ThrowSchema, so no partial template is returned.
 */
#include "engine/resources/template_loader.h"

#include <string>  // names
#include <vector>  // pending references

#include "engine/resources/json_error.h"  // schema failures, pointers

namespace engine {
namespace {

// Holds positions instead of pointers, since the vectors of nodes, components and fields still
// grow and move their elements while the tree is being read.
struct PendingReference {
  std::size_t node, component, field;
  NodeReference target;
};

class TreeReader {
public:
  explicit TreeReader(const ContentLoaders& loaders) : loaders_(loaders) {}

  Template Read(const nlohmann::json& doc) {
    ReadNode(doc, JsonAt());
    for (const auto& ref : pending_) Resolve(ref);
    // A member is not moved by a plain return, hence the explicit move; it leaves the reader
    // spent, good for one document.
    return std::move(out_);
  }

private:
  // Recursion is bounded: documents are parsed with a depth limit (json_read.h).
  std::size_t ReadNode(const nlohmann::json& j, const JsonAt& at) {
    if (!j.is_object()) ThrowSchema(at, std::string("a node object, found ") + j.type_name());
    for (const auto& item : j.items()) {
      static const char* const keys[] = {"name", "tag", "active", "position", "euler", "scale", "components", "children"};
      bool known = false;
      for (const char* k : keys) known = known || item.key() == k;
      if (!known)
        ThrowSchema(at.Key(item.key()), "one of name, tag, active, position, euler, scale, components, children");
    }
    // The slot is taken before any child is read. This puts parents ahead of their children and
    // the root at 0, the order that NodePointer and InstantiateTemplate depend on.
    const std::size_t index = out_.nodes.size();
    out_.nodes.emplace_back();
    TemplateNode node;
    // The name is the one required key; the others keep the defaults of TemplateNode when absent.
    if (!j.contains("name") || !j.at("name").is_string()) ThrowSchema(at.Key("name"), "the node's name (a text)");
    node.name = j.at("name").get<std::string>();
    if (j.contains("tag")) {
      if (!j.at("tag").is_string()) ThrowSchema(at.Key("tag"), "a tag (a text)");
      node.tag = j.at("tag").get<std::string>();
    }
    if (j.contains("active")) {
      if (!j.at("active").is_boolean()) ThrowSchema(at.Key("active"), "true or false");
      node.active = j.at("active").get<bool>();
    }
    if (j.contains("position")) node.position = ReadVec3(j.at("position"), at.Key("position"));
    if (j.contains("euler")) node.euler = ReadVec3(j.at("euler"), at.Key("euler"));
    if (j.contains("scale")) node.scale = ReadVec3(j.at("scale"), at.Key("scale"));
    if (j.contains("components")) {
      const JsonAt cat = at.Key("components");
      const auto& list = j.at("components");
      if (!list.is_array()) ThrowSchema(cat, "a list of components");
      for (std::size_t i = 0; i < list.size(); ++i)
        node.components.push_back(ReadComponent(list[i], cat.Index(i), index, i));
    }
    out_.nodes[index] = std::move(node);
    if (j.contains("children")) {
      const JsonAt cat = at.Key("children");
      const auto& list = j.at("children");
      if (!list.is_array()) ThrowSchema(cat, "a list of child nodes");
      for (std::size_t i = 0; i < list.size(); ++i) {
        // The recursion can reallocate out_.nodes, so the parent is looked up by index again
        // afterwards; a reference held across this call would dangle.
        const std::size_t child = ReadNode(list[i], cat.Index(i));
        out_.nodes[index].children.push_back(child);
      }
    }
    return index;
  }

  TemplateComponent ReadComponent(const nlohmann::json& j, const JsonAt& at, std::size_t node, std::size_t slot) {
    if (!j.is_object()) ThrowSchema(at, std::string("a component object, found ") + j.type_name());
    for (const auto& item : j.items())
      if (item.key() != "type" && item.key() != "enabled" && item.key() != "fields")
        ThrowSchema(at.Key(item.key()), "one of type, enabled, fields");
    const JsonAt tat = at.Key("type");
    if (!j.contains("type")) ThrowSchema(tat, "the component's class name");
    TemplateComponent c;
    c.entry = &ReadClassName(j.at("type"), tat);
    // InstantiateTemplate uses the constructed behaviour without a null check and so relies on
    // this test and the next one.
    if (!c.entry->isBehaviour) ThrowSchema(tat, "a behaviour class (" + c.entry->fullName + " is not one)");
    if (!c.entry->construct) ThrowSchema(tat, "a behaviour class that can be made (" + c.entry->fullName + " is abstract)");
    if (j.contains("enabled")) {
      if (!j.at("enabled").is_boolean()) ThrowSchema(at.Key("enabled"), "true or false");
      c.enabled = j.at("enabled").get<bool>();
    }
    if (j.contains("fields")) {
      const JsonAt fat = at.Key("fields");
      const auto& fields = j.at("fields");
      if (!fields.is_object()) ThrowSchema(fat, std::string("an object of field values, found ") + fields.type_name());
      for (const auto& item : fields.items()) {
        const JsonAt vat = fat.Field(item.key(), c.entry->name);
        const FieldEntry& field = FieldOf(*c.entry, item.key(), vat);
        std::shared_ptr<void> value = field.shape->make();
        std::vector<NodeReference> refs;
        ValueReader(loaders_, &refs).Read(*field.shape, value.get(), item.value(), vat);
        // c.fields.size() is the position this field is about to take, so the references must be
        // queued before the push_back below.
        for (auto& ref : refs) pending_.push_back({node, slot, c.fields.size(), std::move(ref)});
        c.fields.push_back(TemplateField{&field, std::move(value), {}});
      }
    }
    return c;
  }

  // A pose vector, read like a glm::vec3 field (three numbers within float range).
  glm::vec3 ReadVec3(const nlohmann::json& j, const JsonAt& at) const {
    glm::vec3 v(0.0f);
    // No reference list is passed, as three numbers cannot hold a node reference.
    ValueReader(loaders_, nullptr).Read(ShapeOf<glm::vec3>(), &v, j, at);
    return v;
  }

  // The node at a path of child names from the root; kNoTemplateNode when there is none.
  std::size_t FindNode(const std::string& path) const {
    std::size_t cur = 0;
    // An empty path means the root itself.
    if (path.empty()) return cur;
    std::size_t start = 0;
    while (true) {
      const std::size_t slash = path.find('/', start);
      // For "Road/Lane" the first pass takes "Road" (slash at 4) and moves start to 5; the second
      // finds no slash, takes "Lane" and ends the search.
      const std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      std::size_t next = kNoTemplateNode;
      // Among siblings of the same name the first in file order wins. The search does not go back
      // to try a later one if the rest of the path fails below it.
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
    // This reference stays valid because no node, component or field is added once resolving has
    // begun.
    TemplateField& f = out_.nodes[ref.node].components[ref.component].fields[ref.field];
    // Built only on a fault, since NodePointer searches the child lists to find its way up the
    // tree.
    auto place = [&] { return PlaceOf(out_, ref.node, ref.component, f, ref.target.route); };
    if (target == kNoTemplateNode) {
      const ValuePlace p = place();
      ThrowSchema(JsonPointerKey(p.pointer, "node"), p.fieldPath,
                  "a node path inside the template (no node \"" + ref.target.path + "\")");
    }
    TemplateReference resolved{ref.target.route, target, kNoTemplateNode};
    // Without a wanted class the reference is to the node, which InstantiateTemplate recognises by
    // component still being kNoTemplateNode.
    if (!ref.target.component) {
      f.references.push_back(std::move(resolved));
      return;
    }
    const auto& comps = out_.nodes[target].components;
    // Takes the first component in file order that is of the class or derived from it, so with two
    // matches on a node the later one cannot be reached by a reference.
    for (std::size_t i = 0; i < comps.size(); ++i) {
      if (comps[i].entry == ref.target.component || comps[i].entry->IsSubclassOf(*ref.target.component)) {
        resolved.component = i;
        f.references.push_back(std::move(resolved));
        return;
      }
    }
    const ValuePlace p = place();
    ThrowSchema(JsonPointerKey(p.pointer, "component"), p.fieldPath,
                "a behaviour of class " + ref.target.component->fullName + " on " +
                    (ref.target.path.empty() ? std::string("the template root") : "node \"" + ref.target.path + "\""));
  }

  // Held by reference: the loaders must outlive the reader, as they do within the single call in
  // ReadTemplate.
  const ContentLoaders& loaders_;
  Template out_;
  std::vector<PendingReference> pending_;
};

}  // namespace

Template ReadTemplate(const nlohmann::json& doc, const ContentLoaders& loaders) { return TreeReader(loaders).Read(doc); }

}  // namespace engine
