// ProcessSlots: every class-level slot of the game's single instances and shared tables (the
// singleton holders, the setting assets, the current save records, the event table), so that
// all of them can be emptied at once.
//
// Does: note each slot the first time it is used; ClearAll() empties every slot noted so far,
// so the next read starts as on a fresh start (tests call it before each test, so that no
// test's result depends on the tests that ran before it in the same process).
// SetAside() moves what every slot noted so far holds to a place of its own and leaves the
// slots empty; PutBack() empties the slots again and moves it back. A second game can so run
// in a process whose game goes on afterwards (the trial run of an imported song in the
// browser, between two frames of the game the player sees). One set-aside at a time.
// Does not: clear the type registry or the asset kinds (filled once at start-up and meant to
// last), or touch a running engine.
#pragma once

#include <type_traits>  // the slot's type
#include <utility>      // swap

namespace Vantro::Singleton {

class ProcessSlots {
public:
  using Clear = void (*)();
  using Swap = void (*)();  // swaps the slot with its own set-aside place
  // Called once per slot, from the slot's own first use. Safe from any thread.
  static void Track(Clear clear, Swap swap);
  // Empties every slot noted so far, in the order they were first used.
  static void ClearAll();
  // Raises std::logic_error when a set-aside is already held, or none is held to put back.
  static void SetAside();
  static void PutBack();

  // Holds the slots' contents aside for its lifetime.
  class Aside {
  public:
    Aside() { SetAside(); }
    ~Aside() { PutBack(); }
    Aside(const Aside&) = delete;
    Aside& operator=(const Aside&) = delete;
  };
};

// Inside a slot function Self() that returns a reference to its static slot, after the slot:
//   static const bool tracked = TrackSlot<&Self>();
// The slot's empty state is the one `= {}` gives. Self() only returns the slot: it fills
// nothing (emptying or setting aside an empty slot must not make an instance).
template <auto SlotFunction>
bool TrackSlot() {
  ProcessSlots::Track([] { SlotFunction() = {}; },
                      [] {
                        static std::remove_reference_t<decltype(SlotFunction())> aside{};
                        using std::swap;
                        swap(SlotFunction(), aside);
                      });
  return true;
}

}  // namespace Vantro::Singleton
