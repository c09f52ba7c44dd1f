// MonoSingleton<T>: the single-instance base of managers that are behaviours on scene nodes.
//
// ins() answers the held behaviour while it lives; otherwise the first shown behaviour of
// class T (or derived) in the scene; otherwise a new node named after T, kept across scene
// loads, carrying a new T. A behaviour whose node was destroyed counts as absent.
#pragma once

#include "engine/app/runtime.h"                      // the scene to search and extend
#include "engine/core/object.h"                      // Ref liveness handle
#include "engine/scene/behaviour.h"                  // base class
#include "game/framework/singleton/class_name.h"     // node name
#include "game/framework/singleton/process_slots.h"  // emptied all at once for tests

namespace Vantro::Singleton {

template <class T>
class MonoSingleton : public engine::Behaviour {
public:
  static T* ins() {
    engine::Ref<T>& slot = Slot();
    if (T* held = slot.Get()) return held;
    engine::Scene& scene = engine::Runtime::Current().GetScene();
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
  static void set_ins(T* value) { Slot() = engine::Ref<T>(value); }

private:
  static engine::Ref<T>& Slot() {
    static engine::Ref<T> instance;
    [[maybe_unused]] static const bool tracked = TrackSlot<&Slot>();
    return instance;
  }
};

}  // namespace Vantro::Singleton
