// Singleton<T>: the single-instance base of managers that are plain objects, and the holder
// SingletonRewrite<T> that gives any default-constructible class one shared instance.
// ins() makes the instance by its parameterless constructor on first read; a plain emptiness
// test, no lock (main thread only). The slot is the current runtime's: each runtime makes its
// own instance, which ends with it.
#pragma once

#include <memory>  // shared_ptr slot

#include "engine/app/runtime.h"  // the current runtime's slots

namespace Vantro::Singleton {

// One class-level slot per (T, Holder): each holder keeps its own instance of T.
template <class T, class Holder>
struct LazyInstance {
  static std::shared_ptr<T> ins() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<T>();
    return slot;
  }
  static void set_ins(std::shared_ptr<T> value) { Slot() = std::move(value); }

private:
  struct Held {
    std::shared_ptr<T> instance;
  };
  static std::shared_ptr<T>& Slot() { return engine::Runtime::Current().Slots().template Get<Held>().instance; }
};

template <class T>
class Singleton : public LazyInstance<T, Singleton<T>> {};

// A class-level holder only: nothing derives from it and no object of it is made.
template <class T>
class SingletonRewrite : public LazyInstance<T, SingletonRewrite<T>> {
public:
  SingletonRewrite() = delete;
};

}  // namespace Vantro::Singleton
