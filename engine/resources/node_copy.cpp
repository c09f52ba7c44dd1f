/*
 * Copies a live subtree in two passes. The first walks the source depth first, makes the nodes and
 * behaviours, and records which copy stands for which source object. The second fills in the
 * behaviours' registered fields, and comes later because a field may refer to an object the walk
 * reaches only afterwards. The root stays hidden through both passes and takes the source's own
 * shown flag last.
 */
#include "engine/resources/node_copy.h"

#include <memory>         // behaviours
#include <string>         // error lines
#include <unordered_map>  // source to copy
#include <vector>         // the walk

#include "engine/core/log.h"               // left-out behaviours
#include "engine/reflect/type_registry.h"  // classes and fields
#include "engine/scene/behaviour.h"        // behaviours
#include "engine/scene/node.h"             // nodes
#include "engine/scene/scene.h"            // making nodes

namespace engine {
namespace {

struct Pair {
  const Behaviour* source;
  Behaviour* copy;
  const ClassEntry* entry;
};

// Expects `copy` to exist already with its name, gives it the remaining state and recurses into
// the children. The map and the behaviour list are shared by the whole recursion. Destroyed
// children and behaviours are passed over and get no map entry.
void Mirror(const Node& source, Node& copy, std::unordered_map<const Object*, Object*>& map,
            std::vector<Pair>& behaviours, const TypeRegistry& registry) {
  map[&source] = &copy;
  copy.SetTag(source.Tag());
  copy.SetLocalPosition(source.LocalPosition());
  copy.SetLocalRotation(source.LocalRotation());
  copy.SetLocalScale(source.LocalScale());
  for (const auto& b : source.Behaviours()) {
    if (!b || b->IsDestroyed()) continue;
    const ClassEntry* entry = registry.ClassOf(*b);
    if (!entry || !entry->construct) {
      Log::Error("RES: [" + source.Name() + "] a behaviour of an unregistered class is left out of the copy");
      continue;
    }
    auto made = std::dynamic_pointer_cast<Behaviour>(entry->construct());
    made->SetEnabled(b->Enabled());
    copy.Attach(made);
    map[b.get()] = made.get();
    behaviours.push_back({b.get(), made.get(), entry});
  }
  for (const auto& child : source.Children()) {
    if (!child || child->IsDestroyed()) continue;
    Node* c = copy.GetScene().CreateNode(child->Name(), &copy);
    c->SetShown(child->ShownSelf());
    Mirror(*child, *c, map, behaviours, registry);
  }
}

}  // namespace

Node* CopyNode(const Node& source, Node* parent, const TypeRegistry& registry) {
  Scene& scene = source.GetScene();
  Node* root = scene.CreateNode(source.Name(), parent);
  root->SetShown(false);
  std::unordered_map<const Object*, Object*> map;
  std::vector<Pair> behaviours;
  Mirror(source, *root, map, behaviours, registry);
  for (const Pair& p : behaviours) {
    for (const FieldEntry* f : p.entry->fields) {
      if (f->valueType == TypeTag::Object && f->get && f->set) {
        // A reference: into the subtree it follows the copy, outside it stays shared.
        Value v = f->get(*p.source);
        if (v.Kind() == ValueKind::Object && v.AsObject()) {
          auto it = map.find(v.AsObject().get());
          // The map is complete by now, so an object missing from it lies outside the subtree or
          // was left out of the copy; the value read from the source is then passed on unchanged.
          if (it != map.end()) v = Value(it->second->shared_from_this());
        }
        f->set(*p.copy, v);
      } else if (f->shape && f->shape->copy && f->address && f->owner && f->owner->self) {
        // Values of every other kind (numbers, texts, vectors, colours, lists, records).
        Object& from = const_cast<Behaviour&>(*p.source);
        f->shape->copy(f->address(f->owner->self(*p.copy)), f->address(f->owner->self(from)));
      }
    }
  }
  root->SetShown(source.ShownSelf());
  return root;
}

}  // namespace engine
