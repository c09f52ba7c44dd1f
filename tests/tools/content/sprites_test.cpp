#include <gtest/gtest.h>

#include <filesystem>  // the screens
#include <fstream>     // screen files, the drawn sprites
#include <iterator>    // reading a file whole
#include <map>         // sizes by sprite
#include <string>

#include <nlohmann/json.hpp>  // screen templates

#include "engine/ui/sprite.h"         // decoding the pictures
#include "tools/content/sprites.h"

using namespace content;
using nlohmann::json;

namespace {

const std::filesystem::path kScreens = std::filesystem::path(BEATSKATE_TEST_FIXTURES) / ".." / "assets" / "Prefabs" / "UI";

const json* Fields(const json& node, const std::string& type) {
  if (!node.contains("components")) return nullptr;
  for (const auto& c : node["components"])
    if (c["type"] == type) return c.contains("fields") ? &c["fields"] : nullptr;
  return nullptr;
}

// Every sprite a screen names, with the canvas size of the widget showing it: a rectangle
// whose anchors meet has its own size; one stretched between its anchors takes its parent's
// span plus its size.
void Collect(const json& node, glm::vec2 parent, const std::string& where, std::multimap<std::string, std::pair<glm::vec2, std::string>>& out) {
  glm::vec2 size = parent;
  if (const json* r = Fields(node, "UiRect")) {
    const glm::vec2 lo = r->contains("anchorMin") ? glm::vec2((*r)["anchorMin"][0], (*r)["anchorMin"][1]) : glm::vec2(0.5f);
    const glm::vec2 hi = r->contains("anchorMax") ? glm::vec2((*r)["anchorMax"][0], (*r)["anchorMax"][1]) : glm::vec2(0.5f);
    const glm::vec2 own = r->contains("size") ? glm::vec2((*r)["size"][0], (*r)["size"][1]) : glm::vec2(0.0f);
    size = parent * (hi - lo) + own;
  }
  const std::string here = where + "/" + node["name"].get<std::string>();
  if (const json* image = Fields(node, "ImageWidget"); image && image->contains("sprite")) {
    const std::string path = (*image)["sprite"]["asset"];
    out.insert({path, {size, here}});
  }
  if (node.contains("children"))
    for (const auto& c : node["children"]) Collect(c, size, here, out);
}

}  // namespace

// The screens ask for sprites by path and show each stretched over its widget: a sprite must be
// drawn, and drawn in the widget's shape (at twice its canvas size), or its corners distort.
TEST(SpriteWriter, EverySpriteTheScreensNameIsDrawnInItsWidgetsShape) {
  std::multimap<std::string, std::pair<glm::vec2, std::string>> used;
  for (const auto& file : std::filesystem::directory_iterator(kScreens)) {
    std::ifstream in(file.path());
    Collect(json::parse(in), glm::vec2(540, 960), file.path().filename().string(), used);
  }
  ASSERT_FALSE(used.empty());
  std::map<std::string, SpriteSize> sizes;
  for (const SpriteSize& s : Sprites()) sizes[s.name] = s;
  for (const auto& [path, use] : used) {
    SCOPED_TRACE(use.second);
    ASSERT_EQ(path.rfind("Sprites/", 0), 0u) << path;
    const auto size = sizes.find(path.substr(8));
    ASSERT_NE(size, sizes.end()) << path << " is not drawn by the sprite writer";
    EXPECT_EQ(glm::vec2(size->second.width, size->second.height), use.first);
  }
}

// Each sprite the build drew into the generated assets decodes as a PNG of twice its canvas
// size; the rounded ones are clear at their corners and solid in their middles.
TEST(SpriteWriter, EverySpriteTheBuildDrewIsAPngOfTwiceItsSize) {
  for (const SpriteSize& s : Sprites()) {
    SCOPED_TRACE(s.name);
    std::ifstream in(std::filesystem::path(BEATSKATE_GENERATED_ASSETS) / "Sprites" / (s.name + ".png"), std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(png.empty()) << "not drawn: build the target songs";
    const auto sprite = engine::Sprite::FromPng(png);
    ASSERT_TRUE(sprite && sprite->image);
    EXPECT_EQ(sprite->PixelSize(), glm::vec2(2 * s.width, 2 * s.height));
    const auto& img = *sprite->image;
    auto alpha = [&](int x, int y) { return img.pixels[static_cast<std::size_t>((y * img.width + x) * 4 + 3)]; };
    const bool rounded = s.name.rfind("Button", 0) == 0 || s.name == "Card" || s.name.find("Panel") != std::string::npos ||
                         s.name == "Bar" || s.name == "Badge";
    if (rounded) {
      EXPECT_EQ(alpha(0, 0), 0);
      EXPECT_EQ(alpha(img.width - 1, img.height - 1), 0);
      EXPECT_GT(alpha(img.width / 2, img.height / 2), 200);
    }
  }
  EXPECT_TRUE(SpritePng("NoSuchSprite").empty());
}
