// Button: something the player clicks. A click is a press and a release of the primary
// pointer over the button (the canvas decides that); it runs the call the template bound,
// then the click listeners code added, in the order they were added.
//
// The template binds a call as `clickCall` "Class.Method": the public method without
// parameters named Method of the first behaviour of class Class (or derived) found on the
// button's node or above it — a screen's root behaviour, typically — resolved through the type
// registry, like a delayed call. A name that does not resolve logs one error line when the
// button is created and again on each click, and the click's listeners still run.
//
// Does: keep listeners by id; drop a listener tied to an owner once the owner is destroyed;
// take a copy of the list before a click, so listeners added or removed during a click
// apply from the next one. Does not: hit-test, draw or change colour when pressed.
#pragma once

#include <functional>  // listeners
#include <string>      // the bound call
#include <vector>      // listeners

#include "engine/core/object.h"      // owners of listeners
#include "engine/scene/behaviour.h"  // buttons live on nodes

namespace engine {

class TypeRegistry;

class Button : public Behaviour {
public:
  bool interactable = true;  // false: the canvas ignores presses on it
  std::string clickCall;     // "Class.Method", or empty

  using Listener = std::function<void()>;
  // Returns an id for RemoveClickListener. With an owner, the listener is dropped once the
  // owner is destroyed (or gone).
  int AddClickListener(Listener listener);
  int AddClickListener(const Object* owner, Listener listener);
  void RemoveClickListener(int id);
  void RemoveAllClickListeners();
  std::size_t ClickListenerCount() const;

  // What a click does. A failure raised by the bound call or a listener stops the click there
  // and travels to the caller (the canvas's frame callback logs it).
  void Click();

  static void Register(TypeRegistry& registry);

protected:
  void OnCreate() override;

private:
  struct Entry {
    int id = 0;
    Listener call;
    bool owned = false;
    Ref<Object> owner;
  };
  // Runs the bound call, logging when it does not resolve.
  void RunBoundCall();
  std::string Label() const;

  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
