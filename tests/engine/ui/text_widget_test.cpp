// Text widget and fonts: glyphs rasterised at the framebuffer's resolution, the nine alignments,
// line breaks, UTF-8 decoding, and fonts that are not fonts.
#include <algorithm>   // extents of quads
#include <filesystem>  // a temporary asset root
#include <fstream>     // a broken font file
#include <iterator>    // reading the font file
#include <string>      // texts

#include <gtest/gtest.h>  // tests

#include "engine/app/engine_setup.h"          // the font asset kind
#include "engine/app/runtime.h"               // a canvas finding its default font
#include "engine/core/errors.h"               // FormatError
#include "engine/core/log.h"                  // the error line of a broken file
#include "engine/resources/asset_kinds.h"     // registration of kinds
#include "engine/resources/resource_store.h"  // loading fonts
#include "engine/ui/text_widget.h"            // under test
#include "ui_fixture.h"                       // a canvas

namespace {

struct Extent {
  glm::vec2 min{1e9f}, max{-1e9f};
};
Extent Of(const engine::OverlayList& out) {
  Extent e;
  for (const auto& q : out.quads) {
    e.min = glm::min(e.min, q.min);
    e.max = glm::max(e.max, q.max);
  }
  return e;
}

struct TextScene : ui_testing::CanvasScene {
  engine::TextWidget* text = nullptr;
  TextScene() {
    text = Add("Label", {0, 0}, {300, 100})->AddBehaviour<engine::TextWidget>();
    text->text = "Hi";
    text->fontSize = 40;
  }
};

TEST(TextWidgetTest, RasterisesAtTheFramebufferResolution) {
  TextScene s;
  const Extent one = Of(s.Build());
  s.display.windowSize = {540, 960};
  s.display.framebufferSize = {1080, 1920};
  const engine::OverlayList out = s.Build();
  ASSERT_EQ(out.quads.size(), 2u);
  const Extent two = Of(out);
  // Twice the pixels, not a stretched copy: glyph heights double within a pixel of rounding.
  EXPECT_NEAR(two.max.y - two.min.y, 2 * (one.max.y - one.min.y), 2.0f);
  EXPECT_NEAR((two.min.x + two.max.x) / 2, 540, 3.0f);
  // The atlas of that pixel height holds the glyphs' coverage where the quads sample it.
  const auto& q = out.quads[0];
  ASSERT_NE(q.image, nullptr);
  EXPECT_EQ(q.image->channels, 1);
  int covered = 0;
  for (int y = static_cast<int>(q.uvMin.y * q.image->height); y < static_cast<int>(q.uvMax.y * q.image->height); ++y)
    for (int x = static_cast<int>(q.uvMin.x * q.image->width); x < static_cast<int>(q.uvMax.x * q.image->width); ++x)
      covered += q.image->pixels[static_cast<std::size_t>(y * q.image->width + x)] > 128;
  EXPECT_GT(covered, 20);
  for (const auto& quad : out.quads) EXPECT_EQ(quad.min, glm::round(quad.min));  // whole pixels
}

TEST(TextWidgetTest, AlignsInNinePositions) {
  // The label's rectangle spans x 120..420, y 430..530 in framebuffer pixels.
  struct Case {
    engine::TextAlign align;
    float x;  // 0 left, 0.5 centre, 1 right
    float y;  // 0 top, 0.5 middle, 1 bottom
  } cases[] = {
      {engine::TextAlign::TopLeft, 0, 0},    {engine::TextAlign::Top, 0.5f, 0},    {engine::TextAlign::TopRight, 1, 0},
      {engine::TextAlign::Left, 0, 0.5f},    {engine::TextAlign::Centre, 0.5f, 0.5f}, {engine::TextAlign::Right, 1, 0.5f},
      {engine::TextAlign::BottomLeft, 0, 1}, {engine::TextAlign::Bottom, 0.5f, 1}, {engine::TextAlign::BottomRight, 1, 1},
  };
  TextScene s;
  for (const Case& c : cases) {
    s.text->align = c.align;
    const Extent e = Of(s.Build());
    const std::string what = engine::EnumName(c.align);
    // The ink's left, centre or right lands on the rectangle's (side bearings aside) ...
    EXPECT_NEAR(e.min.x + (e.max.x - e.min.x) * c.x, 120 + 300 * c.x, 6) << what;
    // ... and its top, middle or bottom, less the gaps the line keeps above and below the ink.
    EXPECT_NEAR(e.min.y + (e.max.y - e.min.y) * c.y, 430 + 100 * c.y, 12) << what;
  }
}

TEST(TextWidgetTest, BreaksLinesAndScalesWithItsNode) {
  TextScene s;
  s.text->align = engine::TextAlign::TopLeft;
  s.text->text = "H\nH";
  const engine::OverlayList two = s.Build();
  ASSERT_EQ(two.quads.size(), 2u);
  const float step = two.quads[1].min.y - two.quads[0].min.y;
  EXPECT_NEAR(step, ui_testing::DejaVu()->Metrics(40).lineHeight, 1.0f);
  EXPECT_EQ(two.quads[1].min.x, two.quads[0].min.x);

  s.text->text = "H";
  const glm::vec2 plain = s.Build().quads[0].max - s.Build().quads[0].min;
  s.text->GetNode()->SetLocalScale({1.5f, 1.5f, 1});
  const engine::OverlayList pulsed = s.Build();
  EXPECT_NEAR(pulsed.quads[0].max.x - pulsed.quads[0].min.x, plain.x * 1.5f, 0.01f);
  EXPECT_EQ(pulsed.quads[0].image, two.quads[0].image);  // the same atlas: no new pixel height
}

// A smallest size: a text that fits is drawn as it is; one too wide for its 300-unit rectangle
// is drawn smaller until it fits; one too wide even at the smallest size is cut there and ends
// in the ellipsis, inside the rectangle. Without a smallest size a long text spills over.
TEST(TextWidgetTest, ATooWideTextShrinksToItsSmallestSizeThenEndsInAnEllipsis) {
  struct Case {
    const char* what;
    const char* text;
    float minFontSize;
    bool fits;      // inside the rectangle's 300 units
    bool smaller;   // glyphs shorter than at the widget's own size
    bool ellipsis;  // the last glyph drawn is "…"
  } cases[] = {
      {"fits", "Sunrise", 24, true, false, false},
      {"shrinks", "Overdrive at Midnight", 24, true, true, false},
      {"cut", "Midnight Drive Through the Neon Rain (Extended Club Mix)", 24, true, true, true},
      {"no smallest size", "Midnight Drive Through the Neon Rain (Extended Club Mix)", 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextScene s;
    s.text->text = "H";
    const engine::OverlayList own = s.Build();
    ASSERT_EQ(own.quads.size(), 1u);
    const float ownHeight = own.quads[0].max.y - own.quads[0].min.y;
    s.text->text = c.text;
    s.text->minFontSize = c.minFontSize;
    const engine::OverlayList out = s.Build();
    ASSERT_FALSE(out.quads.empty());
    const Extent e = Of(out);
    EXPECT_EQ(e.min.x >= 120 && e.max.x <= 420, c.fits) << e.min.x << " .. " << e.max.x;
    // The first glyph is a capital in every case: its height tells the size drawn.
    const float height = out.quads[0].max.y - out.quads[0].min.y;
    EXPECT_EQ(height < ownHeight - 1, c.smaller) << height << " against " << ownHeight;
    const engine::Glyph& mark = ui_testing::DejaVu()->GetGlyph(0x2026, 24);
    EXPECT_EQ(out.quads.back().uvMin == mark.uvMin && out.quads.back().uvMax == mark.uvMax, c.ellipsis);
  }
}

// A shadow: each glyph is drawn twice, the shadow first, moved down and right by its offset in
// framebuffer pixels (twice the units on a framebuffer of twice the window), in its colour.
TEST(TextWidgetTest, AShadowIsDrawnUnderEachGlyphDownAndRight) {
  TextScene s;
  s.display.windowSize = {540, 960};
  s.display.framebufferSize = {1080, 1920};
  const engine::OverlayList plain = s.Build();
  s.text->shadow = 2;
  s.text->shadowColour = engine::Colour(0, 0, 0, 0.5f);
  const engine::OverlayList shadowed = s.Build();
  ASSERT_EQ(shadowed.quads.size(), 2 * plain.quads.size());
  for (std::size_t i = 0; i < plain.quads.size(); ++i) {
    const engine::OverlayQuad& under = shadowed.quads[2 * i];
    const engine::OverlayQuad& glyph = shadowed.quads[2 * i + 1];
    EXPECT_EQ(glyph.min, plain.quads[i].min);
    EXPECT_EQ(under.min - glyph.min, glm::vec2(4, 4));
    EXPECT_EQ(under.colour, glm::vec4(0, 0, 0, 0.5f));
    EXPECT_EQ(glyph.colour, plain.quads[i].colour);
  }
}

TEST(TextWidgetTest, NothingWithoutAFontTextOrAlpha) {
  TextScene s;
  s.text->colour.a = 0;
  EXPECT_TRUE(s.Build().quads.empty());
  s.text->colour.a = 1;
  s.text->text = " \n ";
  EXPECT_TRUE(s.Build().quads.empty());
  s.text->text = "Hi";
  s.canvas->defaultFont = nullptr;
  EXPECT_TRUE(s.Build().quads.empty());
  s.text->font = ui_testing::DejaVu();
  EXPECT_EQ(s.Build().quads.size(), 2u);
}

TEST(TextWidgetTest, ACanvasFindsTheDefaultFontTheBuildCopiedIn) {
  engine::RuntimeConfig config;
  config.paths.assets = BEATSKATE_SOURCE_ASSETS;
  config.paths.generatedAssets = BEATSKATE_GENERATED_ASSETS;
  config.paths.persistentData = std::filesystem::temp_directory_path() / "canvas_font_test";
  engine::LogCapture log;
  {
    engine::Runtime runtime(config);
    auto* canvas = runtime.GetScene().CreateNode("Canvas")->AddBehaviour<engine::Canvas>();
    ASSERT_NE(canvas->defaultFont, nullptr);
    EXPECT_GT(canvas->defaultFont->GetGlyph('A', 16).advance, 0);
  }
  EXPECT_TRUE(log.Errors().empty());
  std::filesystem::remove_all(config.paths.persistentData);
}

TEST(FontTest, DecodesUtf8AndReplacesMalformedBytes) {
  struct Case {
    std::string text;
    std::vector<std::uint32_t> codePoints;
  } cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xE2\x82", {0xFFFD, 0xFFFD}},       // cut short
      {"\x80" "a", {0xFFFD, 'a'}},           // a stray continuation byte
      {"\xC3" "a", {0xFFFD, 'a'}},           // a lead byte without its continuation
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> got;
    for (std::size_t i = 0; i < c.text.size();) got.push_back(engine::NextCodePoint(c.text, i));
    EXPECT_EQ(got, c.codePoints) << c.text;
  }
}

TEST(FontTest, RefusesBytesThatAreNotAFont) {
  EXPECT_THROW(engine::Font(std::string_view("tiny")), engine::FormatError);
  EXPECT_THROW(engine::Font(std::string_view("this is plain text, not a font at all")), engine::FormatError);
  // The real font cut in half: its table directory points past the end.
  std::ifstream in(std::string(BEATSKATE_GENERATED_ASSETS) + "/Fonts/DejaVuSans.ttf", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_THROW(engine::Font(std::string_view(whole).substr(0, whole.size() / 2)), engine::FormatError);
  EXPECT_NO_THROW(engine::Font(std::string_view(whole)));

  const auto root = std::filesystem::temp_directory_path() / "font_files_test";
  std::filesystem::create_directories(root / "Fonts");
  std::ofstream(root / "Fonts/Broken.ttf") << "not a font, long enough to be read";
  engine::RegisterEngineAssetKinds(engine::AssetKinds::Main());
  engine::ResourceStore store(root);
  engine::LogCapture log;
  EXPECT_EQ(store.LoadAsset<engine::Font>("Fonts/Broken"), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0].rfind("RES: [Fonts/Broken]", 0), 0u) << log.Errors()[0];
  std::filesystem::remove_all(root);
}

TEST(FontTest, AGlyphMissingFromTheFontDrawsTheMissingGlyphBox) {
  const auto& box = ui_testing::DejaVu()->GetGlyph(0x10FFFD, 20);  // a private-use code point
  EXPECT_EQ(box.index, 0);
  EXPECT_GT(box.advance, 0);
}

}  // namespace
