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

float Widest(const std::vector<Line>& lines) {
  float w = 0.0f;
  for (const Line& line : lines) w = std::max(w, line.width);
  return w;
}

// Cuts a line wider than `width` so it ends in an ellipsis within it (spaces before it dropped).
void CutWithEllipsis(Line& line, const Font& font, int px, float width) {
  if (line.width <= width) return;
  const Glyph* mark = &font.GetGlyph(0x2026, px);  // "…"
  float markWidth = mark->advance;
  int marks = 1;
  if (mark->index == 0) {  // the font lacks it: three full stops
    mark = &font.GetGlyph('.', px);
    markWidth = 3 * mark->advance;
    marks = 3;
  }
  std::size_t keep = line.glyphs.size();
  auto end = [&](std::size_t n) { return n == 0 ? 0.0f : line.glyphs[n - 1].x + line.glyphs[n - 1].glyph->advance; };
  while (keep > 0 && end(keep) + markWidth > width) --keep;
  while (keep > 0 && line.glyphs[keep - 1].glyph->size.x <= 0) --keep;  // blanks before the mark
  line.glyphs.resize(keep);
  float x = end(keep);
  for (int i = 0; i < marks; ++i, x += mark->advance) line.glyphs.push_back({mark, x});
  line.width = x;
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
  int px = std::max(1, static_cast<int>(std::lround(fontSize * s)));
  // Layout in pixels from the unscaled rectangle's top-left corner, y down.
  const glm::vec2 area = rect.Size() * s;
  std::vector<Line> lines = BreakAndMeasure(text, *f, px);
  if (minFontSize > 0.0f && Widest(lines) > area.x) {
    const int smallest = std::min(px, std::max(1, static_cast<int>(std::lround(minFontSize * s))));
    // Advances and kerning scale with the pixel height, so the widths say the size at once.
    px = std::max(smallest, static_cast<int>(std::floor(static_cast<float>(px) * area.x / Widest(lines))));
    lines = BreakAndMeasure(text, *f, px);
    for (Line& line : lines) CutWithEllipsis(line, *f, px, area.x);
  }
  const LineMetrics m = f->Metrics(px);
  const float lineStep = m.lineHeight * lineSpacing;
  auto atlas = f->Atlas(px);

  const float blockHeight = lineStep * static_cast<float>(lines.size() - 1) + (m.ascent - m.descent);
  const float top = (area.y - blockHeight) * Vertical(align);
  // Whole pixels only when the node's mapping is the canvas's own (no scale from nodes).
  const bool snap = std::abs(std::abs(ctx.map.scale.x) - s) < 1e-4f && std::abs(std::abs(ctx.map.scale.y) - s) < 1e-4f;
  const glm::vec2 zoom = glm::abs(ctx.map.scale) / s;

  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    const float left = std::round((area.x - line.width) * Horizontal(align));
    const float baseline = std::round(top + m.ascent + lineStep * static_cast<float>(li));
    for (const PlacedGlyph& pg : line.glyphs) {
      const Glyph& g = *pg.glyph;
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
      if (shadow > 0.0f && shadowColour.a > 0.0f) {
        // Beneath the glyph: drawn first, moved by the shadow's offset through the node's scale.
        OverlayQuad under = q;
        glm::vec2 by = glm::vec2(shadow, -shadow) * ctx.map.scale;
        if (snap) by = glm::round(by);
        under.min += by;
        under.max += by;
        glm::vec4 c = shadowColour.Vec4();
        c.a *= colour.a;
        under.colour = c;
        ctx.out->quads.push_back(std::move(under));
      }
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
      .Field("align", &TextWidget::align)
      .Field("minFontSize", &TextWidget::minFontSize)
      .Field("shadow", &TextWidget::shadow)
      .Field("shadowColour", &TextWidget::shadowColour);
}

}  // namespace engine
