// Button face: a rounded, shaded button picture drawn in code, for the screens that must work
// when the content failed (the error screen), so their button looks like the game's others.
//
// Does: draw a rounded rectangle of the given size, antialiased at its edge, white with a light
// top fading down, a thin lighter rim and a darker lip along its bottom; an ImageWidget's colour
// tints it. Does not: load anything, or stretch well to other sizes (draw one per size).
#pragma once

#include <memory>  // the shared sprite

namespace engine {

class Sprite;

// A face `width` x `height` pixels with corners of `radius` pixels.
std::shared_ptr<Sprite> MakeButtonFace(int width, int height, float radius);

}  // namespace engine
