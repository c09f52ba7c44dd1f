#include "engine/resources/template_instantiate.h"

#include <fstream>    // the file, read again for an error line
#include <iterator>   // reading it whole
#include <memory>     // behaviours and node references
#include <utility>    // shape and storage pairs
#include <string>     // error lines
#include <vector>     // built nodes and behaviours

#include "engine/core/log.h"                // error lines
#include "engine/resources/json_error.h"    // line and column
#include "engine/resources/json_locate.h"   // of a value in the file

namespace engine {
namespace {

// ":<line>:<column>" of the value at `pointer` in the template's file, read again for the
// error line; "" when the file cannot be read now.
std::string PositionInFile(const std::string& file, const std::string& pointer) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) return "";
  if (text.empty()) return "";
  return ":" + JsonPositionText(text, JsonValueOffset(text, pointer) + 1);
}

void LogFault(const Template& t, const ValuePlace& place, const std::string& what) {
  Log::Error("RES: [" + t.path + "] " + t.file + PositionInFile(t.file, place.pointer) + ": " + place.pointer + " (" +
             place.fieldPath + "): " + what);
}

// The storage a route leads to inside a value of `shape` at `at`, with the shape found there.
std::pair<const FieldShape*, void*> Follow(const FieldShape& shape, void* at, const ValueRoute& route) {
  const FieldShape* s = &shape;
  for (const ValueStep& step : route) {
    if (step.field) {
      at = step.field->address(at);
      s = step.field->shape;
    } else {
      at = s->elementAt(at, step.index);
      s = s->element;
    }
  }
  return {s, at};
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
      Behaviour& b = *behaviours[i][c];
      for (const TemplateField& f : comps[c].fields) {
        void* storage = f.field->address(f.field->owner->self(b));
        f.field->shape->copy(storage, f.value.get());
        for (const TemplateReference& ref : f.references) {
          Object* target = ref.component != kNoTemplateNode ? static_cast<Object*>(behaviours[ref.node][ref.component].get())
                                                            : static_cast<Object*>(made[ref.node]);
          auto [shape, slot] = Follow(*f.field->shape, storage, ref.route);
          if (!shape->setObject(slot, target->shared_from_this())) {
            LogFault(t, PlaceOf(t, i, c, f, ref.route),
                     "a value field " + f.field->name + " accepts (object is not of the expected class)");
            scene.Destroy(made[0]);
            return nullptr;
          }
        }
      }
    }
  }

  made[0]->SetShown(t.nodes[0].active);
  return made[0];
}

}  // namespace engine
