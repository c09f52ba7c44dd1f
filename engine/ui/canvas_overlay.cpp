/*
 * Threads one output list through each canvas that is enabled and shown, so scene order decides
 * what overlaps what.
 */
#include "engine/ui/canvas_overlay.h"

#include "engine/scene/scene.h"  // finding canvases
#include "engine/ui/canvas.h"    // what draws

namespace engine {

void CanvasOverlay::BuildOverlay(const Display& display, OverlayList& out) {
  for (Canvas* c : scene_.FindBehaviours<Canvas>())
    if (c->Enabled() && c->GetNode()->ShownInHierarchy()) c->BuildOverlay(display, out);
}

}  // namespace engine
