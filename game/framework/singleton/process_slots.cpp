#include "game/framework/singleton/process_slots.h"

#include <mutex>   // slots may first be used on a worker thread
#include <vector>  // the noted slots

namespace Vantro::Singleton {
namespace {
struct Noted {
  std::mutex mutex;
  std::vector<ProcessSlots::Clear> clears;
};

Noted& Slots() {
  static Noted noted;
  return noted;
}
}  // namespace

void ProcessSlots::Track(Clear clear) {
  std::lock_guard<std::mutex> lock(Slots().mutex);
  Slots().clears.push_back(clear);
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

}  // namespace Vantro::Singleton
