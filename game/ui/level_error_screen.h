// LevelErrorScreen: a level that could not be entered or replayed after the game loaded (a
// damaged road or cube table, a piece kind or template missing) — the failure with its file
// and line over the game, and "Back" to the start screen of the level the game went back to.
// Built with the engine's error screen as the last child of the interface canvas, so it draws
// over every screen and takes every press until it goes.
//
// Does: build the screen. Does not: decide where the game goes back to (the game controller
// does) or show the start screen (the button's call does).
#pragma once

#include <cstdint>     // level numbers
#include <functional>  // what Back does
#include <string>      // the failure

namespace engine {
class Node;
}

namespace LevelErrorScreen {

inline constexpr const char* Title = "This level could not load";

// Shows `why` and that Back goes to level `backTo`; `back` runs on Back or Escape.
engine::Node* Show(const std::string& why, int32_t backTo, std::function<void()> back);

}  // namespace LevelErrorScreen
