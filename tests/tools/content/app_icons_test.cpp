// The page's icons as the build drew them into Icons/: each a PNG of its size; the plain ones
// clear at their rounded corners, the maskable one solid to its edges with everything but its
// background inside the circle every launcher mask keeps.
#include <gtest/gtest.h>

#include <cmath>       // distances from the centre
#include <cstdint>     // pixels
#include <filesystem>  // the generated folder
#include <fstream>     // the icon files
#include <iterator>    // reading a file whole
#include <string>

#include "engine/ui/sprite.h"  // decoding the pictures
#include "tools/content/app_icons.h"

namespace app_icons_test {

TEST(AppIcons, EachIconTheBuildDrewHasItsSizeAndShape) {
  for (const content::AppIcon& icon : content::AppIcons()) {
    SCOPED_TRACE(icon.file);
    std::ifstream in(std::filesystem::path(BEATSKATE_GENERATED_ASSETS) / "Icons" / icon.file, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(png.empty()) << "not drawn: build the target songs";
    const auto sprite = engine::Sprite::FromPng(png);
    ASSERT_TRUE(sprite && sprite->image);
    const auto& img = *sprite->image;
    ASSERT_EQ(img.width, icon.size);
    ASSERT_EQ(img.height, icon.size);
    auto pixel = [&](int x, int y, int k) { return int(img.pixels[static_cast<std::size_t>((y * img.width + x) * 4 + k)]); };
    const int background[3] = {int(std::lround(content::kIconBackground.r * 255)), int(std::lround(content::kIconBackground.g * 255)),
                               int(std::lround(content::kIconBackground.b * 255))};
    if (!icon.maskable) {
      EXPECT_EQ(pixel(0, 0, 3), 0);
      EXPECT_EQ(pixel(icon.size - 1, icon.size - 1, 3), 0);
      EXPECT_EQ(pixel(icon.size / 2, icon.size / 2, 3), 255);
      continue;
    }
    // Outside the safe circle: the background only, opaque; inside it: the logo.
    const float centre = icon.size / 2.0f, safe = content::kMaskSafeRadius * icon.size;
    int outsideWrong = 0, insideLogo = 0;
    for (int y = 0; y < icon.size; ++y)
      for (int x = 0; x < icon.size; ++x) {
        const bool isBackground = pixel(x, y, 3) == 255 && pixel(x, y, 0) == background[0] &&
                                  pixel(x, y, 1) == background[1] && pixel(x, y, 2) == background[2];
        if (std::hypot(x + 0.5f - centre, y + 0.5f - centre) > safe) outsideWrong += isBackground ? 0 : 1;
        else insideLogo += isBackground ? 0 : 1;
      }
    EXPECT_EQ(outsideWrong, 0) << "pixels a mask may cut off that are not background";
    EXPECT_GT(insideLogo, icon.size * icon.size / 4) << "the logo is missing";
  }
}

}  // namespace app_icons_test
