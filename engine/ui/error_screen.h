// Error screen: what the window shows when the game cannot go on (a damaged table, a missing
// template or clip) — a title, the failure text broken into lines that fit the screen, and a
// "Quit" button; Escape does what the button does. It is built in code from the interface
// widgets and the canvas's default font, so it needs none of the content that failed.
//
// Does: make one canvas root node with the widgets and a small behaviour that watches for
// Escape. Does not: clear the scene, write the log line or close the window — the caller
// decides that and passes what quitting means.
#pragma once

#include <functional>   // what quitting does
#include <string>       // the texts
#include <string_view>  // text to break
#include <vector>       // broken lines

namespace engine {

class Font;
class Node;
class Scene;

// Builds the screen at the root of `scene`; `quit` runs on a click of the button or Escape.
Node* ShowErrorScreen(Scene& scene, const std::string& title, const std::string& message,
                      std::function<void()> quit);

// Breaks text into lines no wider than `width` at a font's pixel height: at spaces where a word
// fits, inside a word that is wider than a line on its own; '\n' always breaks.
std::vector<std::string> BreakLines(const Font& font, int pixelHeight, std::string_view text, float width);

}  // namespace engine
