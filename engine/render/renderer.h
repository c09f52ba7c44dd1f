// Renderer: the contract between the scene side and a drawing backend. Two backends stand
// behind it: the GL one (gl/gl_renderer.h, OpenGL ES 3.0) and the headless twin
// (headless_renderer.h), which keeps the same state and checks and draws nothing.
//
// Does: take one RenderFrame per frame; answer what it drew; read back the last frame's
// pixels where it has any. Does not: know about nodes, behaviours or the scene.
#pragma once

#include <cstdint>  // pixels
#include <vector>   // pixel rows

#include "engine/render/render_frame.h"  // the frame description

namespace engine {

// An RGBA picture, rows top first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool Empty() const { return width <= 0 || height <= 0; }
};

class Renderer {
public:
  virtual ~Renderer() = default;
  // Draws the frame into the current target (the window's back buffer for GL).
  virtual void Draw(const RenderFrame& frame) = 0;
  virtual const RenderStats& Stats() const = 0;
  // The last drawn frame's pixels; empty when the backend keeps none.
  virtual Picture ReadPixels() = 0;
};

}  // namespace engine
