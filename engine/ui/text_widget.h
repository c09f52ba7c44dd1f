// Text widget: a line or a few lines of text in its rectangle, rasterised at the framebuffer's
// resolution (the font's pixel height is the font size times the canvas scale), aligned in
// one of nine positions, tinted by its colour.
//
// Does: break lines at '\n' (UTF-8 text); place glyphs with the font's advances and kerning;
// snap glyphs to whole pixels when the node is not scaled; scale them with the node otherwise
// (a pulse does not rasterise new sizes). Uses the canvas's default font when it has none.
// Does not: wrap long lines, shrink to fit, or clip to its rectangle (only scroll areas clip).
#pragma once

#include <memory>  // the shared font
#include <string>  // the text

#include "engine/core/enum_info.h"  // alignment names for templates
#include "engine/ui/font.h"         // glyphs
#include "engine/ui/graphic.h"      // colour, drawing

namespace engine {

class TypeRegistry;

enum class TextAlign { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };

template <>
struct EnumInfo<TextAlign> {
  static constexpr std::string_view name = "TextAlign";
  static constexpr EnumMember<TextAlign> members[] = {
      {TextAlign::TopLeft, "TopLeft"}, {TextAlign::Top, "Top"},       {TextAlign::TopRight, "TopRight"},
      {TextAlign::Left, "Left"},       {TextAlign::Centre, "Centre"}, {TextAlign::Right, "Right"},
      {TextAlign::BottomLeft, "BottomLeft"}, {TextAlign::Bottom, "Bottom"}, {TextAlign::BottomRight, "BottomRight"}};
};

class TextWidget : public Graphic {
public:
  std::string text;
  std::shared_ptr<Font> font;  // none: the canvas's default font
  float fontSize = 32.0f;      // canvas units from line to line before spacing
  float lineSpacing = 1.0f;    // multiplies the font's line height
  TextAlign align = TextAlign::Centre;
  float minFontSize = 0.0f;  // > 0: shrink a too-wide text down to this size, then cut it with "…"
  float shadow = 0.0f;       // canvas units the shadow sits down and right; 0: none
  Colour shadowColour{0.0f, 0.0f, 0.0f, 0.6f};

  void Draw(const UiBox& rect, const UiDrawContext& ctx) const override;

  static void Register(TypeRegistry& registry);
};

}  // namespace engine
