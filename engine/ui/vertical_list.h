// Vertical list: stacks the shown children of its node from the top down (the song list's
// cards), each child keeping its own height and horizontal placement, and — with fitHeight —
// makes its own rectangle as tall as the stack (its size.y; meant for a node whose two
// vertical anchors agree, like scroll content), so a scroll area knows how far it can scroll.
//
// Does: set each shown child's UiRect to hang from the top (vertical anchors 1, pivot y 1) at
// paddingTop + the heights and spacings of the children above it; hidden children and children
// without a UiRect take no room. Runs when the canvas lays out, before its node is placed.
// Does not: size children, wrap into columns or animate.
#pragma once

#include "engine/scene/behaviour.h"  // lists live on nodes

namespace engine {

class TypeRegistry;

class VerticalList : public Behaviour {
public:
  float spacing = 0.0f;
  float paddingTop = 0.0f;
  float paddingBottom = 0.0f;
  bool fitHeight = true;

  // Places the children; answers the height of the stack with its padding.
  float Arrange();

  static void Register(TypeRegistry& registry);
};

}  // namespace engine
