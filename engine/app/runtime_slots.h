// RuntimeSlots: the values a runtime keeps one of per type for the code above the engine — the
// game's single instances, its event table — so that they live and die with the runtime that
// runs them, and two runtimes in one process (a trial run beside the player's game) never share
// one.
//
// Does: hand out the slot of a type, made empty (value-initialised) on its first use; destroy
// every slot with the runtime, the last made first, before the runtime's scene and services
// go (a slot made while they are destroyed is destroyed too).
// Does not: lock (the main thread uses the slots, or a thread the main thread waits for), know
// what a slot holds, or keep anything across runtimes. A slot type's number (its place in
// every runtime's table) is given once per process on the type's first use.
#pragma once

#include <cstddef>  // slot numbers
#include <memory>   // type-erased slots
#include <vector>   // the table

namespace engine {

class RuntimeSlots {
public:
  RuntimeSlots() = default;
  ~RuntimeSlots() { Clear(); }
  RuntimeSlots(const RuntimeSlots&) = delete;
  RuntimeSlots& operator=(const RuntimeSlots&) = delete;

  // The slot of type T, made the first time it is asked for.
  template <class T>
  T& Get() {
    const std::size_t number = Number<T>();
    if (number < slots_.size() && slots_[number]) return *static_cast<T*>(slots_[number].get());
    std::shared_ptr<T> made = std::make_shared<T>();
    T& slot = *made;
    Keep(number, std::move(made));
    return slot;
  }
  // The slot of type T when it has been made, else null (nothing is made).
  template <class T>
  T* Find() const {
    const std::size_t number = Number<T>();
    return number < slots_.size() ? static_cast<T*>(slots_[number].get()) : nullptr;
  }
  // Destroys every slot, the last made first; what their ends make is destroyed as well.
  void Clear();
  std::size_t Count() const { return made_.size(); }

private:
  static std::size_t NextNumber();
  template <class T>
  static std::size_t Number() {
    static const std::size_t number = NextNumber();
    return number;
  }
  void Keep(std::size_t number, std::shared_ptr<void> slot);

  std::vector<std::shared_ptr<void>> slots_;  // by slot number; empty where not made
  std::vector<std::size_t> made_;             // slot numbers in the order they were made
};

}  // namespace engine
