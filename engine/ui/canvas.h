// Canvas: the root of an interface over the 3D view. Its node's subtree holds the widgets;
// each frame it lays them out, turns them into overlay quads for the renderer and feeds them
// the pointer.
//
// Units: the canvas is laid out in canvas units at a reference resolution (540 x 960 unless
// the template says otherwise) and scaled by min(framebuffer width / reference width,
// framebuffer height / reference height), so the whole reference area always fits and the
// longer side gets more room; the canvas rectangle is the framebuffer divided by that scale.
// Quads are in framebuffer pixels, so high-density screens get sharp text.
//
// Layout walk: depth-first over shown nodes in child order (later siblings draw over earlier
// ones); a node's UiRect places it in its parent's rectangle (no UiRect: the parent's), its
// local scale scales it and its subtree about its pivot, a VerticalList arranges its children
// first, a ScrollArea clips its subtree. Enabled Graphics draw; enabled, interactable Buttons
// and enabled ScrollAreas become pointer targets. A Canvas below another is left to itself.
//
// Pointer: a press starts on the topmost button and the topmost scroll area under it; moving
// further than `dragThreshold` (window units) while held turns it into a scroll of that area
// and cancels the button; releasing over the same button clicks it.
//
// Does: all of the above — every frame (its every-frame callback feeds it the running engine's
// pointer and display; the renderer asks for its quads through CanvasOverlay), or when asked
// (BuildOverlay, HandlePointer). Does not: own a device, sort canvases or route keys.
#pragma once

#include <memory>  // the default font
#include <vector>  // pointer targets

#include <glm/vec2.hpp>  // sizes, points

#include "engine/app/display.h"      // framebuffer size, pixel ratio
#include "engine/core/object.h"      // liveness of pressed widgets
#include "engine/input/input.h"      // the pointer
#include "engine/render/overlay.h"   // what it builds
#include "engine/render/overlay_source.h"  // what the renderer asks of it
#include "engine/scene/behaviour.h"  // canvases live on nodes
#include "engine/ui/font.h"          // the default font
#include "engine/ui/ui_draw.h"       // mappings

namespace engine {

class Button;
class Node;
class ScrollArea;
class TypeRegistry;

class Canvas : public Behaviour, public OverlaySource {
public:
  glm::vec2 referenceResolution{540.0f, 960.0f};
  float dragThreshold = 10.0f;        // window units
  std::shared_ptr<Font> defaultFont;  // loaded from "Fonts/DejaVuSans" on creation when none

  // Framebuffer pixels per canvas unit.
  float ScaleFor(const Display& display) const;
  // The canvas rectangle in canvas units: (0, 0) to framebuffer / scale.
  UiBox Bounds(const Display& display) const;

  // Lays out and appends the quads of every shown widget to `out`.
  void BuildOverlay(const Display& display, OverlayList& out) override;
  // The topmost interactable button under a framebuffer point; null when none.
  Button* ButtonAt(const Display& display, const glm::vec2& framebufferPoint);
  // Where a node's rectangle lies on screen, in framebuffer pixels, as laid out now (empty box
  // when the node is not shown under this canvas).
  UiBox ScreenBox(const Display& display, const Node& node);
  // Presses, drags and clicks from this frame's pointer.
  void HandlePointer(const Input& input, const Display& display);

  static void Register(TypeRegistry& registry);

protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDisable() override;

private:
  struct Target {
    Object* widget = nullptr;
    UiBox box;  // framebuffer pixels, clipped
  };
  struct Layout {
    OverlayList* out = nullptr;  // null: lay out and collect targets only
    std::vector<Target> buttons;
    std::vector<Target> areas;
    const Node* wanted = nullptr;  // ScreenBox's node
    UiBox wantedBox;
  };
  struct Frame {
    UiBox rect;
    UiMap map;
    glm::vec4 clip;
  };
  void Run(const Display& display, Layout& layout);
  void Visit(Node& node, const Frame& parent, float scale, Layout& layout);
  static Object* TopmostAt(const std::vector<Target>& targets, const glm::vec2& p);
  void ResetPress();

  Ref<Button> pressed_;
  Ref<ScrollArea> dragArea_;
  bool dragging_ = false;
  glm::vec2 pressAt_{0.0f};  // window units
  glm::vec2 lastAt_{0.0f};
};

}  // namespace engine
