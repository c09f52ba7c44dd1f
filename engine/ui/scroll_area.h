// Scroll area: a window onto a taller content node. What lies below it is clipped to its
// rectangle; dragging the pointer up and down inside it moves the content, within bounds.
//
// The content node hangs from the top of the area (its UiRect's vertical anchors and pivot at
// 1, as a VerticalList sets them); its anchored position y is the scroll offset, from 0 (top
// of the content at the top of the area) to content height − area height (0 when the content
// is shorter). The canvas turns a press that moves further than its drag threshold into a
// drag of the topmost scroll area under it; the press then no longer clicks a button.
//
// Does: clip, scroll by a distance, keep the offset in bounds at every layout. Does not: fling
// with inertia, scroll sideways or show scroll bars (a screen shows what lies below by
// MaxOffset and Offset).
#pragma once

#include "engine/core/object.h"      // liveness of the content
#include "engine/scene/behaviour.h"  // areas live on nodes
#include "engine/scene/node.h"       // the content node

namespace engine {

class TypeRegistry;

class ScrollArea : public Behaviour {
public:
  Node* content = nullptr;  // set by the template or SetContent

  // The content node, or null when none was set or it has been destroyed since.
  Node* Content();
  void SetContent(Node* node) { content = node; }
  // The scroll offset (canvas units) and moving it; both keep it within the bounds of the
  // last layout.
  float Offset();
  // The largest offset of the last layout: content height − area height, 0 when it all shows.
  float MaxOffset();
  void ScrollBy(float distance);
  // Called by the canvas when it lays out: the area's own height is `viewHeight`.
  void KeepInBounds(float viewHeight);

  static void Register(TypeRegistry& registry);

private:
  Node* seen_ = nullptr;  // the pointer `live_` was taken from
  Ref<Node> live_;
  float viewHeight_ = 0.0f;
};

}  // namespace engine
