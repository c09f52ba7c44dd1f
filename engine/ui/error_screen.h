// Error screen: what the window shows when the game cannot go on (a damaged table, a missing
// template or clip) — a title, the failure text broken into lines that fit the screen, and one
// button ("Quit", or what the caller offers instead: "Back" to where the game can go on);
// Escape does what the button does. It is built in code from the interface widgets and the
// canvas's default font, its button's rounded face drawn in code too (button_face.h), so it
// needs none of the content that failed.
//
// Does: make one root node with the widgets and a small behaviour that watches for Escape —
// a canvas of its own at the scene's root, or, under a parent inside a canvas, that parent's
// last child, drawn over its siblings; its background takes every press, so nothing beneath
// it is clicked. Does not: clear the scene, write the log line or close the window — the
// caller decides that and passes what the button means.
#pragma once

#include <functional>   // what quitting does
#include <string>       // the texts
#include <string_view>  // text to break
#include <vector>       // broken lines

#include "engine/core/colour.h"  // the button's face

namespace engine {

class Font;
class Node;
class Scene;

// The screen's one button: its label (also its node's name), the line under it and its colour,
// and what a click or Escape does.
struct ErrorScreenButton {
  std::string label = "Quit";
  std::string hint = "Esc or closing the window quits too.";
  Colour colour{0.8f, 0.27f, 0.22f, 1.0f};
  std::function<void()> press;
};

// Builds the screen at the root of `scene`; `quit` runs on a click of Quit or Escape.
Node* ShowErrorScreen(Scene& scene, const std::string& title, const std::string& message,
                      std::function<void()> quit);
// Builds it with `button`, at the root of `scene` or, given a `parent` inside a canvas, as its
// last child.
Node* ShowErrorScreen(Scene& scene, const std::string& title, const std::string& message, ErrorScreenButton button,
                      Node* parent = nullptr);

// Breaks text into lines no wider than `width` at a font's pixel height: at spaces where a word
// fits, inside a word that is wider than a line on its own; '\n' always breaks.
std::vector<std::string> BreakLines(const Font& font, int pixelHeight, std::string_view text, float width);

}  // namespace engine
