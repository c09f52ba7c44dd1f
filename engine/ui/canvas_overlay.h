// Canvas overlay: the renderer's way to the interface — one overlay source that, each frame,
// draws every canvas of a scene that is shown and enabled, in scene order (a later canvas
// draws over an earlier one).
//
// Does: find the canvases afresh each frame, so canvases made or hidden by templates and
// screens need no registration. Does not: hold canvases or handle input (each canvas does).
#pragma once

#include "engine/render/overlay_source.h"  // the contract it fills

namespace engine {

class Scene;

class CanvasOverlay : public OverlaySource {
public:
  explicit CanvasOverlay(Scene& scene) : scene_(scene) {}
  void BuildOverlay(const Display& display, OverlayList& out) override;

private:
  Scene& scene_;
};

}  // namespace engine
