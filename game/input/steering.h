// Steering: how a drag of the pointer moves the runner's sway.
//
// The sway moves by the drag distance alone, whatever the frame rate: a drag of 100 window
// units on a window ReferenceWidth units wide moves it by 0.5 (SwayPerUnit), however many
// frames the drag takes. The drag is measured as a share of the window's width, so a swipe
// across a third of a narrow phone steers as far as one across a third of a wide one.
//
// Keys, the d-pad and the stick sway at LaidRate at most: the rate the levels are laid for (end
// to end in a third of a second), so whatever a finger can reach a key reaches too.
//
// Does: the gain and its inverse (the autopilot drags by what a sway change needs).
// Does not: read the pointer or clamp the sway (the runner does both).
#pragma once

struct Steering {
  static constexpr float ReferenceWidth = 540.0f;      // window units the gain is stated for
  static constexpr float SwayPerUnit = 0.3f / 60.0f;   // sway per unit of drag at that width
  static constexpr float LaidRate = 3.0f;              // sway per second the levels are laid for

  // The change of sway a drag of `dx` window units gives on a window `windowWidth` wide (the
  // reference width when the width is unknown, 0 or less).
  static float SwayFor(float dx, float windowWidth);
  // The drag that changes the sway by `sway` on such a window.
  static float DragFor(float sway, float windowWidth);
};
