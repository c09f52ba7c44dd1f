// Image widget: the fill amount is clamped and read back clamped, the quad and its texture
// coordinates are cut at the fill, and sprites come from PNG files through the resource store.
#include <cmath>       // NaN
#include <filesystem>  // a temporary asset root
#include <fstream>     // writing fixtures
#include <limits>      // NaN

#include <unistd.h>  // the process id in the folder's name

#include <gtest/gtest.h>       // tests
#include <stb_image_write.h>   // a PNG fixture made on the spot

#include "engine/app/engine_setup.h"          // the sprite asset kind
#include "engine/core/log.h"                  // the error line of a broken file
#include "engine/resources/asset_kinds.h"     // registration of kinds
#include "engine/resources/resource_store.h"  // loading sprites
#include "engine/ui/image_widget.h"           // under test
#include "ui_fixture.h"                       // a canvas

namespace {

TEST(ImageWidgetTest, FillAmountIsClampedToZeroOne) {
  // A NaN gets a row of its own because comparisons with it are false, so a clamp built from plain
  // less-than and greater-than tests can let it through. It has to read back as 0, and a NaN left
  // in place would fail the check below, since it equals nothing, itself included.
  struct Case {
    float set, read;
  } cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {1.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  // The widget sits on no node here: setting and reading the fill needs neither a canvas nor a
  // rectangle.
  engine::ImageWidget image;
  for (const Case& c : cases) {
    image.SetFillAmount(c.set);
    EXPECT_EQ(image.FillAmount(), c.read) << c.set;
  }
}

// The bar is 200 x 20 about the canvas's centre at (270, 480), so whole it spans x 170..370 and y
// 470..490. A fill of 0.25 keeps 50 of the 200 units, ending at x 220. The texture is cut by the
// same share of the sprite's own range, 0.5 + 0.25 * 0.5 = 0.625, so the picture is cropped and
// not squeezed.
TEST(ImageWidgetTest, DrawsOnlyTheFilledLeftPart) {
  ui_testing::CanvasScene s;
  engine::Node* bar = s.Add("Progress", {0, 0}, {200, 20});
  auto* image = bar->AddBehaviour<engine::ImageWidget>();
  image->sprite = std::make_shared<engine::Sprite>();
  // An image without pixels is enough, as the quad only carries the pointer to it.
  image->sprite->image = std::make_shared<engine::OverlayImage>();
  image->sprite->uvMin = {0.5f, 0.0f};  // the right half of its image
  image->sprite->uvMax = {1.0f, 1.0f};
  image->colour = {1, 0.5f, 0, 0.75f};
  image->SetFillAmount(0.25f);
  engine::OverlayList out = s.Build();
  ASSERT_EQ(out.quads.size(), 1u);
  const auto& q = out.quads[0];
  EXPECT_EQ(q.min, glm::vec2(170, 470));
  EXPECT_EQ(q.max, glm::vec2(220, 490));
  EXPECT_FLOAT_EQ(q.uvMin.x, 0.5f);
  EXPECT_FLOAT_EQ(q.uvMax.x, 0.625f);
  EXPECT_EQ(q.colour, glm::vec4(1, 0.5f, 0, 0.75f));
  EXPECT_EQ(q.image, image->sprite->image);
  // An empty bar gives no quad at all, not one of zero width.
  image->SetFillAmount(0.0f);
  EXPECT_TRUE(s.Build().quads.empty());
  image->SetFillAmount(1.0f);
  image->sprite = nullptr;  // plain white
  out = s.Build();
  ASSERT_EQ(out.quads.size(), 1u);
  EXPECT_EQ(out.quads[0].image, nullptr);
  EXPECT_EQ(out.quads[0].max, glm::vec2(370, 490));
}

// Writing through the base reference must land in the widget's own colour, the one its quad is
// drawn with, and reading back must give the same four numbers.
TEST(ImageWidgetTest, AnimationDrivesItsColourThroughTinted) {
  engine::ImageWidget image;
  engine::Tinted& tinted = image;
  tinted.SetTint({0.2f, 0.4f, 0.6f, 0.5f});
  EXPECT_EQ(image.colour, engine::Colour(0.2f, 0.4f, 0.6f, 0.5f));
  EXPECT_EQ(tinted.Tint(), glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
}

class SpriteFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the fixture's address keep tests running at the same time out of each
    // other's folders.
    root = std::filesystem::temp_directory_path() / ("sprites_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(root / "Sprites");
    // Sprites load by their registered kind, so this comes before the store is used. The registry
    // is shared by the process, and TearDown leaves the registration in place.
    engine::RegisterEngineAssetKinds(engine::AssetKinds::Main());
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  std::filesystem::path root;
};

TEST_F(SpriteFilesTest, LoadsAPngAndRefusesABrokenOneWithOneLine) {
  // Three pixels across and two down, with differing alphas. The byte-for-byte comparison below
  // therefore also shows that rows keep their order and colours are not multiplied by alpha: the
  // clear blue pixel keeps its 255.
  const unsigned char pixels[2 * 3 * 4] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,
                                           9, 9, 9, 255, 1, 2, 3, 4, 200, 100, 50, 25};
  ASSERT_NE(stbi_write_png((root / "Sprites/Star.png").string().c_str(), 3, 2, 4, pixels, 3 * 4), 0);
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // store reads them.
  std::ofstream(root / "Sprites/Broken.png") << "not a picture";
  engine::ResourceStore store(root);
  engine::LogCapture log;
  auto star = store.LoadAsset<engine::Sprite>("Sprites/Star");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->image->width, 3);
  EXPECT_EQ(star->image->height, 2);
  EXPECT_EQ(star->image->channels, 4);
  EXPECT_EQ(star->image->pixels, std::vector<std::uint8_t>(pixels, pixels + sizeof pixels));
  EXPECT_EQ(star->PixelSize(), glm::vec2(3, 2));
  EXPECT_TRUE(log.Errors().empty());

  EXPECT_EQ(store.LoadAsset<engine::Sprite>("Sprites/Broken"), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  // Finding the prefix at position 0 means the line starts with it.
  EXPECT_EQ(log.Errors()[0].rfind("RES: [Sprites/Broken]", 0), 0u) << log.Errors()[0];
  EXPECT_NE(log.Errors()[0].find("not a readable PNG image"), std::string::npos);
}

TEST(ImageWidgetTest, NativeSizeIsTheSpritesPixelSize) {
  ui_testing::CanvasScene s;
  engine::Node* n = s.Add("Icon", {0, 0}, {1, 1});
  auto* image = n->AddBehaviour<engine::ImageWidget>();
  image->SetNativeSize();  // no sprite: unchanged
  EXPECT_EQ(n->GetBehaviour<engine::UiRect>()->size, glm::vec2(1, 1));
  image->sprite = std::make_shared<engine::Sprite>();
  image->sprite->image = std::make_shared<engine::OverlayImage>();
  // Only the dimensions are filled in, since the native size is taken from them and not from pixel
  // data.
  image->sprite->image->width = 64;
  image->sprite->image->height = 32;
  image->SetNativeSize();
  EXPECT_EQ(n->GetBehaviour<engine::UiRect>()->size, glm::vec2(64, 32));
}

}  // namespace
