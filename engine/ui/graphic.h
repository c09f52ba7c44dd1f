// Graphic: the base of widgets that draw (images, texts) — a colour that multiplies what is
// drawn, exposed as Tinted so animation clips can fade and tint widgets they do not know.
//
// Does: hold the colour; ask the derived widget for its quads when the canvas draws.
// Does not: decide where it is (its node's UiRect does) or whether it is drawn (hidden nodes
// and disabled widgets are skipped by the canvas).
#pragma once

#include "engine/core/colour.h"      // the tint
#include "engine/scene/behaviour.h"  // widgets live on nodes
#include "engine/scene/tinted.h"     // driven by animation
#include "engine/ui/ui_draw.h"       // where the quads go

namespace engine {

class Graphic : public Behaviour, public Tinted {
public:
  Colour colour{1.0f, 1.0f, 1.0f, 1.0f};

  glm::vec4 Tint() const override { return colour.Vec4(); }
  void SetTint(const glm::vec4& rgba) override { colour = Colour(rgba); }

  // Appends this widget's quads for `rect` (canvas units of its node) to ctx.out.
  virtual void Draw(const UiBox& rect, const UiDrawContext& ctx) const = 0;
};

}  // namespace engine
