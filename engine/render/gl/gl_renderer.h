// GL renderer: the OpenGL ES 3.0 backend (GLSL ES 3.00 shaders, which WebGL2 runs too).
//
// Does: compile the built-in shaders from the shader folder on first use (a missing or broken
// file logs one "RES: [Shaders/...]" line and falls back to a flat-colour shader); upload
// meshes and images when their version changes and free them when their owner is gone; draw a
// RenderFrame: clear, the sky, opaque batches as instanced draws, transparent batches blended
// without depth writes, then the overlay with one draw per run of quads sharing an image and a
// clip; read back the frame's pixels. Needs a current GL ES 3.0 context (the window makes it).
// Does not: open windows, pick cameras, cull or batch.
#pragma once

#include <filesystem>     // the shader folder
#include <memory>         // the device state
#include <unordered_set>  // shader names already reported

#include "engine/render/renderer.h"  // the contract

namespace engine {

class GlRenderer : public Renderer {
public:
  explicit GlRenderer(std::filesystem::path shaderFolder);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void Draw(const RenderFrame& frame) override;
  const RenderStats& Stats() const override;
  // The pixels of the frame drawn last (read from the current back buffer, so call it before
  // the window presents).
  Picture ReadPixels() override;

  struct Device;  // GL objects, in the .cpp

private:
  std::unique_ptr<Device> device_;
};

}  // namespace engine
