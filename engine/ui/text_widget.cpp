/*
 * Lays text out in device pixels and appends one quad per visible glyph. Draw derives the pixel
 * size from the canvas scale, BreakAndMeasure splits the text at newlines and gives each glyph a
 * pen position, and Draw then aligns the lines and maps them through the node's transform. All
 * glyphs are fetched before the first quad is built, because fetching one may grow the atlas and
 * rewrite the texture coordinates of the others. Nothing is wrapped to the rectangle's width.
 */
#include "engine/ui/text_widget.h"

#include <cmath>   // rounding to pixels

#include <glm/common.hpp>  // rounding and sizes of vectors
#include <algorithm>  // max
#include <vector>     // lines

#include "engine/reflect/class_builder.h"   // registration
#include "engine/reflect/enum_registry.h"   // the alignment names

namespace engine {

namespace {

struct PlacedGlyph {
  const Glyph* glyph;
  float x;  // pen position on the line, pixels
};

struct Line {
  std::vector<PlacedGlyph> glyphs;
  float width = 0.0f;
};

std::vector<Line> BreakAndMeasure(const std::string& text, const Font& font, int px) {
  // Starting with one line keeps lines.size() - 1 from wrapping around in Draw. A trailing '\n'
  // adds an empty line that counts towards the block's height.
  std::vector<Line> lines(1);
  const Glyph* previous = nullptr;
  for (std::size_t i = 0; i < text.size();) {
    const std::uint32_t cp = NextCodePoint(text, i);
    if (cp == '\n') {
      lines.emplace_back();
      // Kerning applies between neighbours on one line, so it must not reach across the break.
      previous = nullptr;
      continue;
    }
    // Dropped without ending the line, so "\r\n" counts as one break.
    if (cp == '\r') continue;
    const Glyph& g = font.GetGlyph(cp, px);
    Line& line = lines.back();
    if (previous) line.width += font.Kerning(*previous, g, px);
    line.glyphs.push_back({&g, line.width});
    line.width += g.advance;
    previous = &g;
  }
  return lines;
}

// 0, 0.5 or 1: where the text block sits along an axis of its rectangle.
float Horizontal(TextAlign a) {
  switch (a) {
    case TextAlign::TopLeft: case TextAlign::Left: case TextAlign::BottomLeft: return 0.0f;
    case TextAlign::Top: case TextAlign::Centre: case TextAlign::Bottom: return 0.5f;
    default: return 1.0f;
  }
}
float Vertical(TextAlign a) {  // from the top
  switch (a) {
    case TextAlign::TopLeft: case TextAlign::Top: case TextAlign::TopRight: return 0.0f;
    case TextAlign::Left: case TextAlign::Centre: case TextAlign::Right: return 0.5f;
    default: return 1.0f;
  }
}

}  // namespace

void TextWidget::Draw(const UiBox& rect, const UiDrawContext& ctx) const {
  const Font* f = font ? font.get() : ctx.defaultFont;
  if (!f || text.empty() || colour.a <= 0.0f) return;
  const float s = ctx.canvasScale;
  // Glyphs are rasterised at their final size: font size 22 at canvas scale 1.5 uses 33 pixels.
  // The minimum of 1 keeps tiny scales from asking for a zero height.
  const int px = std::max(1, static_cast<int>(std::lround(fontSize * s)));
  const LineMetrics m = f->Metrics(px);
  const float lineStep = m.lineHeight * lineSpacing;
  const std::vector<Line> lines = BreakAndMeasure(text, *f, px);
  auto atlas = f->Atlas(px);

  // Layout in pixels from the unscaled rectangle's top-left corner, y down.
  const glm::vec2 area = rect.Size() * s;
  // Three lines with a step of 25, ascent 16 and descent -4 take 2 * 25 + 20 = 70. Centred in an
  // area 100 high they start at 15, with the first baseline at 31. A block taller than its area
  // gets a negative top when centred and sticks out equally at both ends.
  const float blockHeight = lineStep * static_cast<float>(lines.size() - 1) + (m.ascent - m.descent);
  const float top = (area.y - blockHeight) * Vertical(align);
  // Whole pixels only when the node's mapping is the canvas's own (no scale from nodes).
  const bool snap = std::abs(std::abs(ctx.map.scale.x) - s) < 1e-4f && std::abs(std::abs(ctx.map.scale.y) - s) < 1e-4f;
  // Glyph bitmaps already include the canvas scale, so only the node's extra scaling is left: a
  // mapping scale of 3 on a canvas scale of 1.5 doubles the quads. The absolute value keeps the
  // extent positive when the mapping flips an axis.
  const glm::vec2 zoom = glm::abs(ctx.map.scale) / s;

  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    const float left = std::round((area.x - line.width) * Horizontal(align));
    const float baseline = std::round(top + m.ascent + lineStep * static_cast<float>(li));
    for (const PlacedGlyph& pg : line.glyphs) {
      const Glyph& g = *pg.glyph;
      // Blanks and glyphs the atlas had no room for have no bitmap; their advance is already in
      // the later pen positions.
      if (g.size.x <= 0 || g.size.y <= 0) continue;
      const glm::vec2 local{left + std::round(pg.x) + static_cast<float>(g.offset.x), baseline + static_cast<float>(g.offset.y)};
      // Back to canvas units (y up), then through the node's mapping.
      const glm::vec2 corner{rect.min.x + local.x / s, rect.max.y - local.y / s};
      glm::vec2 at = ctx.map.Apply(corner);
      const glm::vec2 extent = glm::vec2(g.size) * zoom;
      if (snap) at = glm::round(at);
      OverlayQuad q;
      q.min = at;
      q.max = at + extent;
      q.uvMin = g.uvMin;
      q.uvMax = g.uvMax;
      q.colour = colour.Vec4();
      q.clip = ctx.clip;
      q.image = atlas;
      ctx.out->quads.push_back(std::move(q));
    }
  }
}

void TextWidget::Register(TypeRegistry& registry) {
  RegisterEnum<TextAlign>();
  RegisterClass<TextWidget>(registry, "TextWidget", "Engine.UI")
      .Base<Graphic>()
      .Field("text", &TextWidget::text)
      .Field("font", &TextWidget::font)
      .Field("fontSize", &TextWidget::fontSize)
      .Field("lineSpacing", &TextWidget::lineSpacing)
      .Field("align", &TextWidget::align);
}

}  // namespace engine
