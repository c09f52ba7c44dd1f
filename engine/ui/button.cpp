/*
 * Runs what a click triggers: first the call named in clickCall, then the listeners added by code.
 * The bound name is resolved through the type registry once at creation, just to report mistakes
 * early, and again on each click, when a matching behaviour is searched for from the button's node
 * upwards. Listeners live in one list keyed by increasing ids, and those whose owner has died are
 * removed when the next click starts.
 */
#include "engine/ui/button.h"

#include <algorithm>  // remove_if

#include "engine/core/log.h"               // unresolved calls
#include "engine/reflect/class_builder.h"  // registration
#include "engine/reflect/type_registry.h"  // resolving the bound call
#include "engine/scene/node.h"             // searching upwards

namespace engine {

namespace {

// Callers test method alone: when it is null, problem holds the text to log.
struct BoundCall {
  const ClassEntry* cls = nullptr;
  const MethodEntry* method = nullptr;
  std::string problem;  // why it does not resolve
};

// "Class.Method": the class by full name, or by a simple name only one class has.
BoundCall Resolve(const std::string& text) {
  BoundCall b;
  // The last dot splits, so class names may contain dots: "A.B.Run" gives class "A.B" and method
  // "Run".
  const auto dot = text.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
    b.problem = "not of the form Class.Method";
    return b;
  }
  const std::string className = text.substr(0, dot), methodName = text.substr(dot + 1);
  const TypeRegistry& registry = TypeRegistry::Main();
  b.cls = registry.FindByFullName(className);
  if (!b.cls) {
    // The loop goes on after a first match, since a second class of the same simple name must be
    // reported rather than silently losing to the first.
    for (const ClassEntry* e : registry.All()) {
      if (e->name != className) continue;
      if (b.cls) {
        b.problem = "the class name " + className + " is ambiguous; name it in full";
        b.cls = nullptr;
        return b;
      }
      b.cls = e;
    }
  }
  if (!b.cls) {
    b.problem = "no registered class " + className;
    return b;
  }
  if (!b.cls->isBehaviour) {
    b.problem = b.cls->fullName + " is not a behaviour";
    b.cls = nullptr;
    return b;
  }
  b.method = b.cls->FindMethod(methodName, 0);
  if (!b.method || b.method->isStatic || b.method->access != Access::Public) {
    b.problem = b.cls->fullName + " has no public method " + methodName + "()";
    b.method = nullptr;
  }
  return b;
}

}  // namespace

std::string Button::Label() const {
  const Node* n = GetNode();
  return "button " + (n ? n->Name() : std::string("(detached)"));
}

int Button::AddClickListener(Listener listener) {
  listeners_.push_back({nextId_, std::move(listener), false, {}});
  return nextId_++;
}

int Button::AddClickListener(const Object* owner, Listener listener) {
  // The owned flag is stored apart from the reference, because a listener without an owner stays
  // while one whose owner has died is dropped. The const_cast serves only to build the reference.
  listeners_.push_back({nextId_, std::move(listener), true, Ref<Object>(const_cast<Object*>(owner))});
  return nextId_++;
}

void Button::RemoveClickListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; }),
                   listeners_.end());
}

void Button::RemoveAllClickListeners() { listeners_.clear(); }

std::size_t Button::ClickListenerCount() const {
  // Entries with a dead owner can linger until the next click, so they are left out of the count.
  return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                [](const Entry& e) { return !e.owned || e.owner.IsAlive(); }));
}

void Button::OnCreate() {
  if (clickCall.empty()) return;
  const BoundCall b = Resolve(clickCall);
  if (!b.method) Log::Error(Label() + ": clickCall \"" + clickCall + "\": " + b.problem);
}

void Button::RunBoundCall() {
  if (clickCall.empty()) return;
  const BoundCall b = Resolve(clickCall);
  if (!b.method) {
    Log::Error(Label() + ": clickCall \"" + clickCall + "\": " + b.problem);
    return;
  }
  const TypeRegistry& registry = TypeRegistry::Main();
  // Nearest node first, and the first match ends the search, so at most one behaviour receives the
  // call.
  for (Node* n = GetNode(); n; n = n->Parent()) {
    for (const auto& behaviour : n->Behaviours()) {
      if (!behaviour || behaviour->IsDestroyed()) continue;
      const ClassEntry* cls = registry.ClassOf(*behaviour);
      if (cls && (cls == b.cls || cls->IsSubclassOf(*b.cls))) {
        b.method->invoke(behaviour.get(), {});
        return;
      }
    }
  }
  Log::Error(Label() + ": clickCall \"" + clickCall + "\": no " + b.cls->fullName + " on this node or above");
}

void Button::Click() {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [](const Entry& e) { return e.owned && !e.owner.IsAlive(); }),
                   listeners_.end());
  // Copied before the bound call runs, so listeners which that call adds or removes do not affect
  // this click. The loop below then reads only this local copy, not the button's own list.
  const std::vector<Entry> calls = listeners_;
  RunBoundCall();
  for (const Entry& e : calls) {
    if (e.owned && !e.owner.IsAlive()) continue;  // its owner died during this click
    e.call();
  }
}

void Button::Register(TypeRegistry& registry) {
  RegisterClass<Button>(registry, "Button", "Engine.UI")
      .Field("interactable", &Button::interactable)
      .Field("clickCall", &Button::clickCall)
      .Method("Click", &Button::Click);
}

}  // namespace engine
