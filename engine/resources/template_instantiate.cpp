#include "engine/resources/template_instantiate.h"

#include <exception>  // failures of field setters
#include <memory>     // behaviours and node references
#include <string>     // error lines
#include <vector>     // built nodes and behaviours

#include "engine/core/log.h"  // error lines

namespace engine {
namespace {

void LogFault(const Template& t, const std::string& pointer, const std::string& what) {
  Log::Error("RES: [" + t.path + "] " + t.file + ": " + pointer + ": " + what);
}

}  // namespace

Node* InstantiateTemplate(const Template& t, Scene& scene, Node* parent) {
  if (t.nodes.empty()) return nullptr;
  if (parent && parent->IsDestroyed()) {
    Log::Error("RES: [" + t.path + "] cannot be placed under a destroyed node");
    return nullptr;
  }
  std::vector<Node*> made(t.nodes.size(), nullptr);
  std::vector<std::vector<std::shared_ptr<Behaviour>>> behaviours(t.nodes.size());

  // The root stays hidden until every field is set: no callback sees a half-built copy.
  made[0] = scene.CreateNode(t.nodes[0].name, parent);
  made[0]->SetShown(false);
  for (std::size_t i = 0; i < t.nodes.size(); ++i) {
    const TemplateNode& d = t.nodes[i];
    Node* n = made[i];
    for (std::size_t c : d.children) {
      made[c] = scene.CreateNode(t.nodes[c].name, n);
      made[c]->SetShown(t.nodes[c].active);
    }
    n->SetTag(d.tag);
    n->SetLocalPosition(d.position);
    n->SetLocalEulerAngles(d.euler);
    n->SetLocalScale(d.scale);
    for (const TemplateComponent& c : d.components) {
      auto b = std::dynamic_pointer_cast<Behaviour>(c.entry->construct());
      b->SetEnabled(c.enabled);
      n->Attach(b);
      behaviours[i].push_back(std::move(b));
    }
  }

  for (std::size_t i = 0; i < t.nodes.size(); ++i) {
    const auto& comps = t.nodes[i].components;
    for (std::size_t c = 0; c < comps.size(); ++c) {
      for (const TemplateField& f : comps[c].fields) {
        Value v = f.value;
        if (f.node != kNoTemplateNode) {
          Object* target = f.component != kNoTemplateNode ? static_cast<Object*>(behaviours[f.node][f.component].get())
                                                          : static_cast<Object*>(made[f.node]);
          v = Value(target->shared_from_this());
        }
        try {
          f.field->set(*behaviours[i][c], v);
        } catch (const std::exception& e) {
          LogFault(t, t.FieldPointer(i, c, f.field->name), "a value field " + f.field->name + " accepts (" + e.what() + ")");
          scene.Destroy(made[0]);
          return nullptr;
        }
      }
    }
  }

  made[0]->SetShown(t.nodes[0].active);
  return made[0];
}

}  // namespace engine
