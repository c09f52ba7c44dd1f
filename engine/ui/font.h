// Font: a TrueType font and the glyphs rasterised from it so far (stb_truetype), one alpha
// atlas per pixel height, shared with the renderer's overlay.
//
// Does: keep the font file's bytes; lay glyphs into an atlas the first time a text asks for
// them at a pixel height (the atlas's version changes so the renderer uploads it again), grow
// an atlas downwards when it is full, up to 2048 rows (after that further glyphs are skipped,
// with one log line); answer line metrics, advances and kerning in pixels.
// Does not: shape text (no ligatures, no right-to-left), fall back to other fonts, or draw.
// Rasterising happens when texts are drawn, so the glyph tables change then: one thread only.
#pragma once

#include <cstdint>        // code points
#include <map>            // atlases by pixel height
#include <memory>         // shared atlas images
#include <string>         // the font's name
#include <string_view>    // file bytes
#include <unordered_map>  // glyphs by code point
#include <vector>         // file bytes

#include <glm/vec2.hpp>  // atlas positions

#include "engine/core/object.h"     // fonts are assets
#include "engine/render/overlay.h"  // the atlas images

namespace engine {

struct Glyph {
  float advance = 0.0f;      // pen movement, pixels
  glm::ivec2 offset{0};      // top-left of the bitmap relative to the pen on the baseline (y down)
  glm::ivec2 size{0};        // bitmap size; zero for blanks
  glm::vec2 uvMin{0.0f};     // in the atlas
  glm::vec2 uvMax{0.0f};
  int index = 0;             // the font's glyph index, for kerning
};

struct LineMetrics {
  float ascent = 0.0f;   // baseline to the top of the tallest glyphs, pixels
  float descent = 0.0f;  // baseline to the bottom (negative)
  float lineHeight = 0.0f;  // baseline to baseline
};

class Font : public Object {
public:
  // Raises FormatError when the bytes are not a single TrueType font whose tables lie inside
  // them (a collection or a cut-short file is refused).
  explicit Font(std::string_view bytes);
  ~Font() override;

  LineMetrics Metrics(int pixelHeight) const;
  // The glyph of a code point at a pixel height, rasterised on first use. A code point the
  // font lacks gives the font's missing-glyph box.
  const Glyph& GetGlyph(std::uint32_t codePoint, int pixelHeight) const;
  float Kerning(const Glyph& left, const Glyph& right, int pixelHeight) const;
  // The atlas holding the glyphs of that pixel height (made on first use).
  std::shared_ptr<const OverlayImage> Atlas(int pixelHeight) const;

private:
  struct Sheet;
  Sheet& SheetFor(int pixelHeight) const;
  void Rasterise(Sheet& sheet, std::uint32_t codePoint, Glyph& glyph, int pixelHeight) const;

  std::vector<unsigned char> data_;
  struct Info;
  std::unique_ptr<Info> info_;
  mutable std::map<int, std::unique_ptr<Sheet>> sheets_;
};

// The next code point of UTF-8 text from position i (advanced past it); malformed bytes give
// U+FFFD one byte at a time.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& i);

}  // namespace engine
