// Overlay source: something that fills the 2D layer each frame (the interface canvas).
//
// Does: the scene renderer asks every added source, in the order added, to append its quads
// to the frame's OverlayList, after the 3D draws are gathered and before the backend draws.
// Does not: own the list; a source must not keep pointers into it.
#pragma once

#include "engine/app/display.h"     // framebuffer size, pixel ratio, safe area
#include "engine/render/overlay.h"  // the list being filled

namespace engine {

class OverlaySource {
public:
  virtual ~OverlaySource() = default;
  virtual void BuildOverlay(const Display& display, OverlayList& out) = 0;
};

}  // namespace engine
