/*
 * Lays out a widget subtree and derives overlay quads, pointer targets and screen boxes from the
 * same walk. Run sets up the root frame and Visit passes rectangle, mapping and clip down from
 * parent to child; what is collected depends on the Layout given. Nothing of a layout is kept
 * between calls, so pointer handling walks the tree again at press and at release. Between those
 * two moments only the pressed button, the scroll area and the pointer positions are remembered.
 */
#include "engine/ui/canvas.h"

#include <algorithm>  // min, max

#include <glm/common.hpp>     // per-axis min, max
#include <glm/geometric.hpp>  // drag distance

#include "engine/app/runtime.h"               // the default font's store
#include "engine/reflect/class_builder.h"     // registration
#include "engine/resources/resource_store.h"  // loading the default font
#include "engine/scene/node.h"                // the widget tree
#include "engine/ui/button.h"                 // pointer targets
#include "engine/ui/graphic.h"                // what draws
#include "engine/ui/scroll_area.h"            // clipping, dragging
#include "engine/ui/ui_rect.h"                // placement
#include "engine/ui/vertical_list.h"          // arranging

namespace engine {

namespace {
constexpr const char* kDefaultFont = "Fonts/DejaVuSans";

// Clip vectors hold min x, min y, max x, max y. Without overlap the result is inverted, with max
// below min.
glm::vec4 Intersect(const glm::vec4& a, const UiBox& b) {
  return {std::max(a.x, b.min.x), std::max(a.y, b.min.y), std::min(a.z, b.max.x), std::min(a.w, b.max.y)};
}
UiBox ClipBox(const UiBox& b, const glm::vec4& clip) {
  UiBox r{glm::max(b.min, glm::vec2(clip.x, clip.y)), glm::min(b.max, glm::vec2(clip.z, clip.w))};
  // Boxes that do not overlap collapse to zero size instead of staying inverted.
  if (r.max.x < r.min.x || r.max.y < r.min.y) r.max = r.min;
  return r;
}
}  // namespace

// For 1080 x 2400 against 540 x 960 the ratios are 2 and 2.5, so the scale is 2 and the canvas 540
// x 1200. Both the reference and the result are kept above zero because Bounds and the scroll
// conversion divide by them.
float Canvas::ScaleFor(const Display& display) const {
  const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
  const float s = std::min(display.framebufferSize.x / ref.x, display.framebufferSize.y / ref.y);
  return s > 0.0f ? s : 1.0f;
}

UiBox Canvas::Bounds(const Display& display) const {
  return {glm::vec2(0.0f), display.framebufferSize / ScaleFor(display)};
}

void Canvas::OnCreate() {
  if (defaultFont) return;
  if (Runtime* rt = Runtime::TryCurrent()) defaultFont = rt->Resources().LoadAsset<Font>(kDefaultFont);
}

void Canvas::OnFrame() {
  // Only a canvas in the runtime's current scene hears the pointer.
  if (Runtime* rt = Runtime::TryCurrent(); rt && &rt->GetScene() == &GetScene())
    HandlePointer(rt->GetInput(), rt->GetDisplay());
}

// Forgets a press in progress, so a release after re-enabling cannot click.
void Canvas::OnDisable() { ResetPress(); }

void Canvas::Run(const Display& display, Layout& layout) {
  Node* node = GetNode();
  if (!node || node->IsDestroyed()) return;
  const float s = ScaleFor(display);
  Frame root;
  root.rect = Bounds(display);
  // Flips y: with height 1920 and scale 2, canvas y 0 maps to pixel 1920 and y 960 to pixel 0.
  root.map = UiMap{{0.0f, display.framebufferSize.y}, {s, -s}};
  root.clip = {0.0f, 0.0f, display.framebufferSize.x, display.framebufferSize.y};
  Visit(*node, root, s, layout);
}

void Canvas::Visit(Node& node, const Frame& parent, float scale, Layout& layout) {
  if (node.IsDestroyed() || !node.ShownSelf()) return;
  const bool isRoot = &node == GetNode();
  if (!isRoot && node.GetBehaviour<Canvas>()) return;  // another canvas draws its own subtree

  // Must come before the children are visited below, since their placement depends on it.
  if (auto* list = node.GetBehaviour<VerticalList>(); list && list->Enabled()) list->Arrange();
  Frame here = parent;
  glm::vec2 pivot = (parent.rect.min + parent.rect.max) * 0.5f;
  // The canvas node ignores its own UiRect and scale, so the root always fills Bounds.
  if (UiRect* r = isRoot ? nullptr : node.GetBehaviour<UiRect>()) {
    here.rect = r->Place(parent.rect);
    pivot = r->PivotPoint(parent.rect);
  }
  const glm::vec2 nodeScale{node.LocalScale().x, node.LocalScale().y};
  if (!isRoot && nodeScale != glm::vec2(1.0f)) here.map = parent.map.ScaledAbout(pivot, nodeScale);
  const UiBox screen = here.map.ApplyBox(here.rect);
  if (&node == layout.wanted) layout.wantedBox = screen;

  ScrollArea* area = node.GetBehaviour<ScrollArea>();
  if (area && area->Enabled()) {
    // Done before the children are visited, so they are laid out with the corrected scroll
    // position.
    area->KeepInBounds(here.rect.Size().y);
    here.clip = Intersect(parent.clip, screen);
    layout.areas.push_back({area, ClipBox(screen, here.clip)});
  }
  if (layout.out) {
    UiDrawContext ctx;
    ctx.map = here.map;
    ctx.clip = here.clip;
    ctx.canvasScale = scale;
    ctx.defaultFont = defaultFont.get();
    ctx.out = layout.out;
    for (auto* g : node.GetBehaviours<Graphic>())
      if (g->Enabled()) g->Draw(here.rect, ctx);
  }
  // Added before the children's buttons, so list order is drawing order and TopmostAt can search
  // from the back.
  for (auto* b : node.GetBehaviours<Button>())
    if (b->Enabled() && b->interactable) layout.buttons.push_back({b, ClipBox(screen, parent.clip)});

  // Children by index: a child list changed by a widget during the walk is read afresh.
  for (std::size_t i = 0; i < node.ChildCount(); ++i) Visit(*node.Child(i), here, scale, layout);
}

void Canvas::BuildOverlay(const Display& display, OverlayList& out) {
  Layout layout;
  layout.out = &out;
  Run(display, layout);
}

Object* Canvas::TopmostAt(const std::vector<Target>& targets, const glm::vec2& p) {
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (it->box.Contains(p)) return it->widget;
  return nullptr;
}

Button* Canvas::ButtonAt(const Display& display, const glm::vec2& framebufferPoint) {
  Layout layout;
  Run(display, layout);
  // The cast holds because Visit puts nothing but Buttons in this list; the areas list likewise
  // holds only ScrollAreas.
  return static_cast<Button*>(TopmostAt(layout.buttons, framebufferPoint));
}

UiBox Canvas::ScreenBox(const Display& display, const Node& node) {
  Layout layout;
  layout.wanted = &node;
  Run(display, layout);
  return layout.wantedBox;
}

void Canvas::ResetPress() {
  pressed_ = nullptr;
  dragArea_ = nullptr;
  dragging_ = false;
}

void Canvas::HandlePointer(const Input& input, const Display& display) {
  const glm::vec2 at = input.PointerPosition();
  if (input.PointerPressedThisFrame()) {
    Layout layout;
    Run(display, layout);
    const glm::vec2 fb = display.WindowToFramebuffer(at);
    // Button and area are both remembered, as it is still open whether this press becomes a click
    // or a scroll.
    pressed_ = Ref<Button>(static_cast<Button*>(TopmostAt(layout.buttons, fb)));
    dragArea_ = Ref<ScrollArea>(static_cast<ScrollArea*>(TopmostAt(layout.areas, fb)));
    dragging_ = false;
    pressAt_ = lastAt_ = at;
  }
  // The release frame counts too, so a quick flick that crosses the threshold in that frame
  // scrolls instead of clicking.
  if (dragArea_ && (input.PointerHeld() || input.PointerReleasedThisFrame())) {
    if (!dragging_ && glm::length(at - pressAt_) > dragThreshold) {
      dragging_ = true;
      pressed_ = nullptr;  // a drag is not a click
    }
    // Window distance becomes pixels, then canvas units: 10 up at pixel ratio 2 and scale 4
    // scrolls by 5.
    if (dragging_) {
      // The content follows the finger: window y grows downwards, canvas y upwards.
      const float up = (lastAt_.y - at.y) * display.PixelRatio().y / ScaleFor(display);
      if (ScrollArea* area = dragArea_.Get()) area->ScrollBy(up);
    }
    // Updated before dragging starts as well, so content does not jump by the threshold: moving 0,
    // 6, 12 scrolls by 6 when the drag begins.
    lastAt_ = at;
  }
  if (input.PointerReleasedThisFrame()) {
    Button* pressed = pressed_.Get();
    Button* under = nullptr;
    // Laid out afresh, since widgets may have moved since the press.
    if (pressed) {
      Layout layout;
      Run(display, layout);
      under = static_cast<Button*>(TopmostAt(layout.buttons, display.WindowToFramebuffer(at)));
    }
    // Cleared before Click, which runs outside code that may come back to this canvas and must
    // find no press pending.
    ResetPress();
    if (pressed && under == pressed) pressed->Click();
  }
}

void Canvas::Register(TypeRegistry& registry) {
  RegisterClass<Canvas>(registry, "Canvas", "Engine.UI")
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("dragThreshold", &Canvas::dragThreshold)
      .Field("defaultFont", &Canvas::defaultFont);
}

}  // namespace engine
