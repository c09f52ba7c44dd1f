// SettingSingleton<T>: the base of setting assets, loaded once from "Setting/" + class name.
//
// ins() answers the loaded asset; while none is loaded every read tries the load again and a
// missing asset answers null (the resource store logs the missing file). Setting assets are
// read-only at run time. The slot is the current runtime's: each runtime loads its own.
#pragma once

#include <memory>  // shared_ptr slot
#include <string>  // resource names

#include "engine/app/runtime.h"                   // the resource store, the slot
#include "engine/core/object.h"                   // setting assets are objects
#include "engine/resources/resource_store.h"      // LoadSetting
#include "game/framework/singleton/class_name.h"  // resource name

namespace Vantro::Singleton {

template <class T>
class SettingSingleton : public engine::Object {
public:
  static std::shared_ptr<T> ins() {
    auto& slot = Slot();
    if (!slot || slot->IsDestroyed()) slot = Load(SimpleClassName<T>());
    return slot;
  }
  static void set_ins(std::shared_ptr<T> value) { Slot() = std::move(value); }

  // The asset of class T at "Setting/" + name, or null.
  static std::shared_ptr<T> Load(const std::string& name) {
    return engine::Runtime::Current().Resources().template LoadSetting<T>("Setting/" + name);
  }

private:
  struct Held {
    std::shared_ptr<T> instance;
  };
  static std::shared_ptr<T>& Slot() { return engine::Runtime::Current().Slots().template Get<Held>().instance; }
};

}  // namespace Vantro::Singleton
