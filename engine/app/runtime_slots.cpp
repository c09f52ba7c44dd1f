#include "engine/app/runtime_slots.h"

#include <atomic>   // slot numbers may first be given on any thread
#include <utility>  // moving slots

namespace engine {

std::size_t RuntimeSlots::NextNumber() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1);
}

void RuntimeSlots::Keep(std::size_t number, std::shared_ptr<void> slot) {
  if (number >= slots_.size()) slots_.resize(number + 1);
  slots_[number] = std::move(slot);
  made_.push_back(number);
}

void RuntimeSlots::Clear() {
  while (!made_.empty()) {
    const std::size_t number = made_.back();
    made_.pop_back();
    // Taken out of the table first: its end may read other slots, even make this one again.
    std::shared_ptr<void> doomed = std::move(slots_[number]);
    doomed.reset();
  }
}

}  // namespace engine
