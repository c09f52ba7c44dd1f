// The page's font (tools/page_font.py, made by the build into PageFonts/): read as the engine
// reads it, it must draw every letter of the game's own texts and of song names in the scripts
// it keeps, kern as the whole font does, and show a letter of any other script as the font's
// missing-glyph box, never as nothing.
#include <gtest/gtest.h>

#include <cstdint>     // code points
#include <filesystem>  // the texts' folders
#include <fstream>     // font and text files
#include <iterator>    // reading a file whole
#include <memory>      // the fonts
#include <regex>       // string literals
#include <sstream>     // table rows
#include <string>
#include <vector>

#include <nlohmann/json.hpp>  // screen templates

#include "engine/ui/font.h"  // the engine's font reader

namespace page_font_test {

namespace fs = std::filesystem;
constexpr int kPixels = 32;
const fs::path kRepo = fs::path(BEATSKATE_TEST_FIXTURES) / "..";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<engine::Font> LoadFont(const std::string& relative) {
  const std::string bytes = ReadAll(fs::path(BEATSKATE_GENERATED_ASSETS) / relative);
  if (bytes.empty()) return nullptr;
  return std::make_unique<engine::Font>(bytes);
}

struct Text {
  std::string where;
  std::string text;
};

void TemplateTexts(const nlohmann::json& node, const std::string& where, std::vector<Text>& out) {
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      if (key == "text" && value.is_string()) out.push_back({where, value.get<std::string>()});
      else TemplateTexts(value, where, out);
    }
  } else if (node.is_array()) {
    for (const auto& value : node) TemplateTexts(value, where, out);
  }
}

// What the game shows: the screens' texts, the level table's names, and the string literals of
// the code that builds texts for the screens (the interface, the run, the game's flow, the song
// import's lines, the programs). The game's Chinese fixed texts are log lines (the platform and save code) and
// never reach a screen.
std::vector<Text> GameTexts() {
  std::vector<Text> out;
  for (const char* folder : {"assets/Prefabs/UI", "assets/Scenes"})
    for (const auto& f : fs::directory_iterator(kRepo / folder))
      if (f.path().extension() == ".json") TemplateTexts(nlohmann::json::parse(ReadAll(f.path())), f.path().filename().string(), out);
  std::istringstream table(ReadAll(kRepo / "assets/streaming/LevelData.csv"));
  for (std::string row; std::getline(table, row);) out.push_back({"LevelData.csv", row});
  const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
  for (const char* folder : {"game/ui", "game/runner", "game/flow", "game/songimport", "engine/ui", "app"})
    for (const auto& f : fs::recursive_directory_iterator(kRepo / folder)) {
      if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
      const std::string code = ReadAll(f.path());
      for (std::sregex_iterator m(code.begin(), code.end(), literal), end; m != end; ++m)
        out.push_back({f.path().filename().string(), (*m)[1].str()});
    }
  return out;
}

std::vector<std::uint32_t> CodePoints(const std::string& text) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < text.size();) out.push_back(engine::NextCodePoint(text, i));
  return out;
}

class PageFont : public ::testing::Test {
protected:
  void SetUp() override {
    kept_ = LoadFont("PageFonts/DejaVuSans.ttf");
    whole_ = LoadFont("Fonts/DejaVuSans.ttf");
    ASSERT_TRUE(kept_ && whole_) << "the build makes both fonts in " << BEATSKATE_GENERATED_ASSETS;
  }
  bool Has(std::uint32_t c) const { return kept_->GetGlyph(c, kPixels).index != 0; }

  std::unique_ptr<engine::Font> kept_, whole_;
};

TEST_F(PageFont, DrawsEveryLetterOfTheGamesOwnTexts) {
  const std::vector<Text> texts = GameTexts();
  ASSERT_GT(texts.size(), 100u);  // the templates, the table and the code were all read
  for (const Text& t : texts) {
    for (std::uint32_t c : CodePoints(t.text)) {
      if (c >= 0x20) {
        EXPECT_TRUE(Has(c)) << t.where << ": \"" << t.text << "\" needs U+" << std::hex << c;
      }
    }
  }
}

// Song names as players' files carry them, in each kept script; some written decomposed (a
// letter, then its combining accent), as some systems store file names.
TEST_F(PageFont, DrawsSongNamesInTheKeptScripts) {
  const char* names[] = {
      "Sunrise Glide (Radio Edit) ~ #1 [2024] & more!?",
      "Café Society — “Señor Niño” ½ · €5",
      "Łódź Nocą / Žluťoučký kůň / Ærø Ø / Straße ß",
      "Şarkı Ğüzel İyi · Țară Școală",
      "Cafe\xcc\x81 Ame\xcc\x81lie",  // e + U+0301
      "Ελληνικά τραγούδια: Άσμα ΩΨ",
      "Кино — Группа крови; Їжак, ґанок, Ўзбек",
      "Tiếng Việt: Người ơi đừng đi; Ư Ơ Ỹ",
      "Nǐ hǎo, lǘ lǚ Ǚ",
      "Ŵŷ Ẁẃẅ · GROẞ",
      "\xe2\x99\xaa Beat \xe2\x99\xab \xe2\x80\xa6 \xef\xbf\xbd",  // music signs, the ellipsis, U+FFFD
  };
  for (const char* name : names)
    for (std::uint32_t c : CodePoints(name)) EXPECT_TRUE(Has(c)) << name << " needs U+" << std::hex << c;
}

// Pairs the whole font kerns, kerned the same (the engine reads the pair-adjustment table).
TEST_F(PageFont, KernsAsTheWholeFont) {
  int kerned = 0;
  for (const char* pair : {"AV", "To", "Ty", "LT", "Yo", "P.", "ΑΥ", "ГА"}) {
    const std::vector<std::uint32_t> cps = CodePoints(pair);
    const float whole = whole_->Kerning(whole_->GetGlyph(cps[0], kPixels), whole_->GetGlyph(cps[1], kPixels), kPixels);
    const float kept = kept_->Kerning(kept_->GetGlyph(cps[0], kPixels), kept_->GetGlyph(cps[1], kPixels), kPixels);
    EXPECT_FLOAT_EQ(kept, whole) << pair;
    if (whole != 0.0f) ++kerned;
  }
  EXPECT_GT(kerned, 0) << "none of the pairs is kerned: the table is not read";
}

// A letter of a script the page's font leaves out (or that the font never had) is drawn as the
// missing-glyph box: a visible mark of a letter's width, so a song named in it shows a row of
// boxes on its card, as the whole font shows a script it lacks.
TEST_F(PageFont, ShowsOtherScriptsAsBoxes) {
  const engine::Glyph& box = whole_->GetGlyph(0x4E00, kPixels);  // CJK: not even in the whole font
  ASSERT_EQ(box.index, 0);
  for (const char* name : {"夜に駆ける", "아리랑", "سلام", "שלום", "नमस्ते", "ქართული"}) {
    for (std::uint32_t c : CodePoints(name)) {
      const engine::Glyph& g = kept_->GetGlyph(c, kPixels);
      EXPECT_EQ(g.index, 0) << name;
      EXPECT_GT(g.size.x * g.size.y, 0) << name << ": U+" << std::hex << c << " draws nothing";
      EXPECT_GT(g.advance, kPixels / 4.0f) << name;
      EXPECT_EQ(g.size, box.size) << name;
    }
  }
}

}  // namespace page_font_test
