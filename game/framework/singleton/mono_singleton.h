// MonoSingleton<T>: the single-instance base of managers that are behaviours on scene nodes.
//
// ins() answers the held behaviour while it lives; otherwise the first shown behaviour of
// class T (or derived) in the scene; otherwise a new node named after T, kept across scene
// loads, carrying a new T. A behaviour whose node was destroyed counts as absent.
// The slot is the current runtime's (engine::RuntimeSlots): each runtime holds its own.
#pragma once

#include "engine/app/runtime.h"                   // the scene to search and extend, the slot
#include "engine/core/object.h"                   // Ref liveness handle
#include "engine/scene/behaviour.h"               // base class
#include "game/framework/singleton/class_name.h"  // node name

namespace Vantro::Singleton {

template <class T>
class MonoSingleton : public engine::Behaviour {
public:
  static T* ins() {
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::Ref<T>& slot = runtime.Slots().template Get<Held>().instance;
    if (T* held = slot.Get()) return held;
    engine::Scene& scene = runtime.GetScene();
    slot = engine::Ref<T>(scene.FindBehaviour<T>());
    if (!slot.IsAlive()) {
      engine::Node* node = scene.CreateNode(SimpleClassName<T>());
      scene.KeepAcrossLoads(node);
      T* made = node->AddBehaviour<T>();
      // The new behaviour's creation callback may already have read ins() and found it.
      if (!slot.IsAlive()) slot = engine::Ref<T>(made);
    }
    return slot.Get();
  }
  // The instance ins() answered last while it lives, without looking for or making one (no
  // walk of the scene: cheap enough to ask every frame).
  static T* IfMade() { return Slot().Get(); }
  static void set_ins(T* value) { Slot() = engine::Ref<T>(value); }

private:
  struct Held {
    engine::Ref<T> instance;
  };
  static engine::Ref<T>& Slot() { return engine::Runtime::Current().Slots().template Get<Held>().instance; }
};

}  // namespace Vantro::Singleton
