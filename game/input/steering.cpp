/*
 * Converts between drag distance and sway.
 */
#include "game/input/steering.h"

namespace {
// Falling back to 1 also keeps DragFor from dividing by zero.
float WidthShare(float windowWidth) { return windowWidth > 0.0f ? Steering::ReferenceWidth / windowWidth : 1.0f; }
}  // namespace

// 30 units on a 270-wide window: 30 * 2 * 0.005 = 0.3.
float Steering::SwayFor(float dx, float windowWidth) { return dx * WidthShare(windowWidth) * SwayPerUnit; }

float Steering::DragFor(float sway, float windowWidth) { return sway / (WidthShare(windowWidth) * SwayPerUnit); }
