#include "game/framework/singleton/process_slots.h"

#include <mutex>      // slots may first be used on a worker thread
#include <stdexcept>  // a set-aside out of turn
#include <vector>     // the noted slots

namespace Vantro::Singleton {
namespace {
struct Noted {
  std::mutex mutex;
  std::vector<ProcessSlots::Clear> clears;
  std::vector<ProcessSlots::Swap> swaps;
  std::size_t setAside = 0;  // the slots set aside (their number when it was done)
  bool holding = false;
};

Noted& Slots() {
  static Noted noted;
  return noted;
}

std::vector<ProcessSlots::Swap> SwapsUpTo(std::size_t count) {
  std::lock_guard<std::mutex> lock(Slots().mutex);
  return {Slots().swaps.begin(), Slots().swaps.begin() + std::ptrdiff_t(count)};
}
}  // namespace

void ProcessSlots::Track(Clear clear, Swap swap) {
  std::lock_guard<std::mutex> lock(Slots().mutex);
  Slots().clears.push_back(clear);
  Slots().swaps.push_back(swap);
}

void ProcessSlots::ClearAll() {
  std::vector<Clear> clears;
  {
    std::lock_guard<std::mutex> lock(Slots().mutex);
    clears = Slots().clears;
  }
  // Outside the lock: emptying a slot may end an object whose end uses (and notes) another.
  for (Clear clear : clears) clear();
}

void ProcessSlots::SetAside() {
  std::size_t count = 0;
  {
    std::lock_guard<std::mutex> lock(Slots().mutex);
    if (Slots().holding) throw std::logic_error("the game's single instances are set aside already");
    Slots().holding = true;
    count = Slots().setAside = Slots().swaps.size();
  }
  for (Swap swap : SwapsUpTo(count)) swap();
}

void ProcessSlots::PutBack() {
  std::size_t count = 0;
  {
    std::lock_guard<std::mutex> lock(Slots().mutex);
    if (!Slots().holding) throw std::logic_error("no single instances are set aside");
    count = Slots().setAside;
  }
  // What was made meanwhile ends first, then the set-aside contents come back (their places are
  // left empty).
  ClearAll();
  for (Swap swap : SwapsUpTo(count)) swap();
  std::lock_guard<std::mutex> lock(Slots().mutex);
  Slots().holding = false;
}

}  // namespace Vantro::Singleton
