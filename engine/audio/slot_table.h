// SlotTable: the mixers' store of sources by SourceId. A freed slot is reused with a new
// generation, so an old handle never reaches the source that took its place.
#pragma once

#include <cstdint>   // generations
#include <optional>  // empty slots
#include <vector>    // slots

#include "engine/audio/mixer.h"  // SourceId

namespace engine {

template <class T>
class SlotTable {
public:
  SourceId Add(T value) {
    std::uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = std::uint32_t(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.generation = nextGeneration_++;
    if (nextGeneration_ == 0) nextGeneration_ = 1;
    s.value = std::move(value);
    return SourceId{slot, s.generation};
  }
  T* Get(SourceId id) {
    if (!id || id.slot >= slots_.size()) return nullptr;
    Slot& s = slots_[id.slot];
    return (s.value && s.generation == id.generation) ? &*s.value : nullptr;
  }
  const T* Get(SourceId id) const { return const_cast<SlotTable*>(this)->Get(id); }
  void Remove(SourceId id) {
    if (!Get(id)) return;
    slots_[id.slot].value.reset();
    free_.push_back(id.slot);
  }
  template <class F>
  void ForEach(F&& f) {
    for (Slot& s : slots_)
      if (s.value) f(*s.value);
  }

private:
  struct Slot {
    std::uint32_t generation = 0;
    std::optional<T> value;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::uint32_t nextGeneration_ = 1;
};

}  // namespace engine
