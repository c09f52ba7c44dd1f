/*
 * Turns the bytes of a TrueType file into glyph metrics and alpha bitmaps, packed in rows
 * ("shelves") into one atlas per pixel height. The constructor checks the table directory before
 * stb_truetype parses anything. After that GetGlyph is the way in: on a miss it records the
 * advance and calls Rasterise, which finds a place, grows the atlas if needed and fills in the
 * bitmap fields. These const methods all write to the mutable sheets_, so a lookup can change
 * shared state. NextCodePoint decodes the UTF-8 that callers turn into glyph requests.
 */
#include "engine/ui/font.h"

#include <cmath>  // ceil of metrics

#include <stb_truetype.h>  // rasterising (implementation in Debian's libstb)

#include "engine/core/errors.h"  // FormatError
#include "engine/core/log.h"     // a full atlas

namespace engine {

namespace {
constexpr int kAtlasWidth = 512;
constexpr int kFirstRows = 128;
constexpr int kMaxRows = 2048;
constexpr int kPadding = 1;  // empty pixels around each glyph, so linear filtering never bleeds

// Reads a big-endian number, as TrueType stores them: bytes 0x00 0x0C give 12. There is no bounds
// check here, so the caller must know that at + bytes lies within the data.
std::uint32_t Big(const std::vector<unsigned char>& d, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | d[at + static_cast<std::size_t>(i)];
  return v;
}

// stb_truetype trusts the file's table directory; a cut-short file would make it read past the
// end. Every table the directory lists must lie inside the bytes.
bool TablesInside(const std::vector<unsigned char>& d) {
  // The table count sits at byte 4, and 16-byte records follow the 12-byte header, each with its
  // offset at +8 and length at +12. The caller guarantees those first 12 bytes. Ten tables need at
  // least 172 bytes before any record may be read.
  const std::size_t tables = Big(d, 4, 2);
  if (d.size() < 12 + 16 * tables) return false;
  for (std::size_t t = 0; t < tables; ++t) {
    // The sum is taken in 64 bits; in 32 bits a large offset plus a length could wrap to a small
    // number and pass the test.
    const std::uint64_t offset = Big(d, 12 + 16 * t + 8, 4), length = Big(d, 12 + 16 * t + 12, 4);
    if (offset + length > d.size()) return false;
  }
  return true;
}
}  // namespace

struct Font::Info {
  stbtt_fontinfo font{};
};

struct Font::Sheet {
  std::shared_ptr<OverlayImage> atlas = std::make_shared<OverlayImage>();
  // Callers keep references and pointers to these glyphs while requesting more. That works because
  // unordered_map leaves its elements in place when it rehashes; a container that moves them would
  // break it.
  std::unordered_map<std::uint32_t, Glyph> glyphs;
  // Blanks and glyphs that found no room have no entry here.
  std::unordered_map<std::uint32_t, glm::ivec2> placed;  // code point -> atlas pixel position
  int penX = kPadding;
  int penY = kPadding;
  // Tallest bitmap on the current shelf, which decides where the next shelf starts.
  int rowHeight = 0;
  bool fullReported = false;
};

// The parsed font info keeps a pointer into data_, so the vector must not be changed or
// reallocated after this.
Font::Font(std::string_view bytes) : data_(bytes.begin(), bytes.end()), info_(std::make_unique<Info>()) {
  if (data_.size() < 12) throw FormatError("not a TrueType font (too short)");
  const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
  // The offset is -1 for unknown data and positive for the first font of a collection, so this one
  // test refuses both.
  if (offset != 0) throw FormatError("not a TrueType font");
  if (!TablesInside(data_)) throw FormatError("a TrueType font cut short (a table lies past the end)");
  if (!stbtt_InitFont(&info_->font, data_.data(), offset)) throw FormatError("not a TrueType font");
}

// Defined here because the unique_ptr members need the full Info and Sheet types to destroy them.
Font::~Font() = default;

LineMetrics Font::Metrics(int pixelHeight) const {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
  const float s = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixelHeight));
  // Descent is negative, so subtracting it adds height. With ascent 800, descent -200 and gap 100
  // in font units, 20 pixels give a scale of 0.02 and the result {16, -4, 22}.
  return {ascent * s, descent * s, (ascent - descent + gap) * s};
}

Font::Sheet& Font::SheetFor(int pixelHeight) const {
  auto& slot = sheets_[pixelHeight];
  if (!slot) {
    slot = std::make_unique<Sheet>();
    slot->atlas->width = kAtlasWidth;
    slot->atlas->height = kFirstRows;
    slot->atlas->channels = 1;
    slot->atlas->pixels.assign(static_cast<std::size_t>(kAtlasWidth) * kFirstRows, 0);
  }
  return *slot;
}

// Growth resizes this same image in place, so a pointer handed out earlier also sees glyphs added
// later.
std::shared_ptr<const OverlayImage> Font::Atlas(int pixelHeight) const { return SheetFor(pixelHeight).atlas; }

const Glyph& Font::GetGlyph(std::uint32_t codePoint, int pixelHeight) const {
  Sheet& sheet = SheetFor(pixelHeight);
  auto found = sheet.glyphs.find(codePoint);
  if (found != sheet.glyphs.end()) return found->second;
  // The entry exists before rasterising, so a glyph that Rasterise gives up on stays cached with
  // size zero: its advance still counts, no quad is drawn for it, and it is not tried again.
  Glyph& g = sheet.glyphs[codePoint];
  g.index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codePoint));
  const float s = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixelHeight));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info_->font, g.index, &advance, &bearing);
  g.advance = advance * s;
  Rasterise(sheet, codePoint, g, pixelHeight);
  return g;
}

void Font::Rasterise(Sheet& sheet, std::uint32_t codePoint, Glyph& g, int pixelHeight) const {
  const float s = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixelHeight));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info_->font, g.index, s, s, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;  // a blank: only its advance counts
  if (w + 2 * kPadding > kAtlasWidth) return;
  OverlayImage& atlas = *sheet.atlas;
  // With the pen at 500, a 20-pixel glyph would need 521 of 512 columns, so it opens a new shelf
  // below the tallest glyph of this one.
  if (sheet.penX + w + kPadding > kAtlasWidth) {  // next shelf
    sheet.penX = kPadding;
    sheet.penY += sheet.rowHeight + kPadding;
    sheet.rowHeight = 0;
  }
  if (sheet.penY + h + kPadding > atlas.height) {
    // Heights double from 128: needing 300 rows goes to 256 and then 512.
    int rows = atlas.height;
    while (rows < sheet.penY + h + kPadding && rows < kMaxRows) rows *= 2;
    if (sheet.penY + h + kPadding > rows) {
      if (!sheet.fullReported) Log::Error("font: the glyph atlas for " + std::to_string(pixelHeight) + " px is full; further glyphs are not drawn");
      sheet.fullReported = true;
      return;
    }
    // The width never changes, so existing rows keep their byte offsets and the new rows are
    // simply appended as zeros.
    atlas.pixels.resize(static_cast<std::size_t>(kAtlasWidth) * static_cast<std::size_t>(rows), 0);
    atlas.height = rows;
    for (auto& [cp, pos] : sheet.placed) {  // v coordinates follow the new height
      Glyph& other = sheet.glyphs[cp];
      // A glyph at row 64 had v = 0.5 in 128 rows and has 0.25 in 256. The u coordinates stay
      // valid.
      other.uvMin.y = static_cast<float>(pos.y) / rows;
      other.uvMax.y = static_cast<float>(pos.y + other.size.y) / rows;
    }
  }
  const int px = sheet.penX, py = sheet.penY;
  stbtt_MakeGlyphBitmap(&info_->font, atlas.pixels.data() + static_cast<std::size_t>(py) * kAtlasWidth + px, w, h,
                        kAtlasWidth, s, s, g.index);
  sheet.penX += w + kPadding;
  if (h > sheet.rowHeight) sheet.rowHeight = h;
  ++atlas.version;
  g.offset = {x0, y0};
  g.size = {w, h};
  g.uvMin = {static_cast<float>(px) / kAtlasWidth, static_cast<float>(py) / atlas.height};
  g.uvMax = {static_cast<float>(px + w) / kAtlasWidth, static_cast<float>(py + h) / atlas.height};
  sheet.placed[codePoint] = {px, py};
}

float Font::Kerning(const Glyph& left, const Glyph& right, int pixelHeight) const {
  const float s = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixelHeight));
  return stbtt_GetGlyphKernAdvance(&info_->font, left.index, right.index) * s;
}

// Requires i < text.size(). For the bytes E2 82 AC the lead byte gives 2, the next makes it 0x82
// and the last 0x20AC, and i moves on by 3.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  int extra = 0;
  std::uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + static_cast<std::size_t>(extra) >= text.size()) {  // cut short
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char n = byte(i + static_cast<std::size_t>(k));
    if ((n & 0xC0) != 0x80) {
      // Skips only the lead byte, so the byte that broke the sequence is decoded on its own next
      // time and no good character after it is lost.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (n & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace engine
