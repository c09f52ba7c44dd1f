// ProcessSlots: every class-level slot of the game's single instances and shared tables (the
// singleton holders, the setting assets, the current save records, the event table), so that
// all of them can be emptied at once.
//
// Does: note each slot the first time it is used; ClearAll() empties every slot noted so far,
// so the next read starts as on a fresh start (tests call it before each test, so that no
// test's result depends on the tests that ran before it in the same process).
// Does not: clear the type registry or the asset kinds (filled once at start-up and meant to
// last), or touch a running engine.
#pragma once

namespace Vantro::Singleton {

class ProcessSlots {
public:
  using Clear = void (*)();
  // Called once per slot, from the slot's own first use. Safe from any thread.
  static void Track(Clear clear);
  // Empties every slot noted so far, in the order they were first used.
  static void ClearAll();
};

// Inside a slot function Self() that returns a reference to its static slot, after the slot:
//   static const bool tracked = TrackSlot<&Self>();
// The slot's empty state is the one `= {}` gives.
template <auto SlotFunction>
bool TrackSlot() {
  ProcessSlots::Track([] { SlotFunction() = {}; });
  return true;
}

}  // namespace Vantro::Singleton
