// The error screen in a running engine: the failure text broken to fit, and a click on Quit or
// Escape running the quit call (once per press); inside a canvas, its own button (Back) and
// Escape running their call with nothing beneath clicked; breaking lines by the font's advances.
#include <algorithm>   // counting and joining lines
#include <filesystem>  // a data folder of its own
#include <string>      // texts
#include <vector>      // lines

#include <unistd.h>  // the process id in the folder's name

#include <gtest/gtest.h>  // tests

#include "engine/app/headless_loop.h"   // scripted frames
#include "engine/app/runtime.h"         // the engine
#include "engine/scene/node.h"          // finding widgets
#include "engine/scene/scene.h"        // a canvas beneath
#include "engine/ui/button.h"           // ... with a button
#include "engine/ui/canvas.h"           // where Quit is drawn
#include "engine/ui/error_screen.h"     // under test
#include "engine/ui/image_widget.h"     // the button's face
#include "engine/ui/sprite.h"           // its picture
#include "engine/ui/text_widget.h"      // the message
#include "engine/ui/ui_rect.h"          // the button beneath
#include "ui_fixture.h"                // the font

namespace {

struct ErrorScreenRig {
  engine::RuntimeConfig config;
  std::unique_ptr<engine::Runtime> runtime;
  int quits = 0;
  engine::Node* screen = nullptr;

  explicit ErrorScreenRig(const std::string& message) {
    config.paths.assets = BEATSKATE_SOURCE_ASSETS;
    config.paths.generatedAssets = BEATSKATE_GENERATED_ASSETS;
    config.paths.persistentData = std::filesystem::temp_directory_path() / ("error_screen_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    runtime = std::make_unique<engine::Runtime>(config);
    screen = engine::ShowErrorScreen(runtime->GetScene(), "The game could not load", message, [this] { ++quits; });
  }
  ~ErrorScreenRig() {
    runtime.reset();
    std::filesystem::remove_all(config.paths.persistentData);
  }
  void Run(const std::string& script, int frames) {
    engine::HeadlessOptions o;
    o.maxFrames = frames;
    o.script = engine::ParseInputScript(script);
    engine::RunHeadless(*runtime, o);
  }
  // The centre of a named widget, in window coordinates.
  glm::vec2 Centre(const std::string& name) {
    engine::Node* node = runtime->GetScene().FindNode(name);
    engine::UiBox box = screen->GetBehaviour<engine::Canvas>()->ScreenBox(runtime->GetDisplay(), *node);
    return (box.min + box.max) * 0.5f / runtime->GetDisplay().PixelRatio();
  }
};

TEST(ErrorScreen, TheQuitButtonAndEscapeQuitAndTheMessageIsBrokenToFit) {
  const std::string message =
      "road1.csv:3: piece kind \"loop\" is not in RoadGameObjectData.csv, so the level cannot be built";
  ErrorScreenRig rig(message);
  const glm::vec2 quit = rig.Centre("Quit");
  rig.Run("2 down " + std::to_string(quit.x) + " " + std::to_string(quit.y) + "\n3 up\n5 key escape\n6 keyup escape\n" +
              "7 down 20 20\n8 up\n",
          9);
  EXPECT_EQ(rig.quits, 2) << "one click on Quit, one Escape; a click elsewhere does nothing";
  const auto* text = rig.runtime->GetScene().FindNode("Message")->GetBehaviour<engine::TextWidget>();
  EXPECT_GT(std::count(text->text.begin(), text->text.end(), '\n'), 0) << text->text;
  std::string joined = text->text;
  std::replace(joined.begin(), joined.end(), '\n', ' ');
  EXPECT_EQ(joined, message) << "breaking keeps every word";
}

// The button's face is drawn in code like the game's buttons: rounded (its corners clear, its
// edges' middles covered), lighter at the top than lower down, with a darker lip at the bottom,
// tinted by the button's colour.
TEST(ErrorScreen, TheButtonHasARoundedShadedFaceNeedingNoContent) {
  ErrorScreenRig rig("unused");
  const auto* face = rig.runtime->GetScene().FindNode("Quit")->GetBehaviour<engine::ImageWidget>();
  ASSERT_NE(face, nullptr);
  ASSERT_TRUE(face->sprite && face->sprite->image);
  const engine::OverlayImage& im = *face->sprite->image;
  ASSERT_EQ(im.channels, 4);
  auto at = [&](int x, int y, int c) { return int(im.pixels[(std::size_t(y) * im.width + x) * 4 + c]); };
  const int w = im.width, h = im.height;
  struct Spot { int x, y, alpha; };  // alpha: 0 clear, 255 covered
  for (const Spot s : {Spot{0, 0, 0}, Spot{w - 1, 0, 0}, Spot{0, h - 1, 0}, Spot{w - 1, h - 1, 0}, Spot{3, 3, 0},
                       Spot{w / 2, 0, 255}, Spot{0, h / 2, 255}, Spot{w - 1, h / 2, 255}, Spot{w / 2, h - 1, 255},
                       Spot{w / 2, h / 2, 255}}) {
    SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.y));
    EXPECT_EQ(at(s.x, s.y, 3), s.alpha);
  }
  EXPECT_GT(at(w / 2, h / 5, 0), at(w / 2, h * 3 / 4, 0)) << "lighter at the top";
  EXPECT_GT(at(w / 2, h * 3 / 4, 0), at(w / 2, h - 2, 0) + 20) << "a darker lip";
  EXPECT_EQ(face->colour, engine::ErrorScreenButton().colour);
}

TEST(ErrorScreen, InsideACanvasItsButtonAndEscapeRunTheCallAndNothingBeneathIsClicked) {
  ErrorScreenRig rig("unused");
  engine::Scene& scene = rig.runtime->GetScene();
  scene.Destroy(rig.screen);
  // A canvas whose whole area is a button, and the screen over it as the canvas's last child.
  engine::Node* canvasNode = scene.CreateNode("Game");
  canvasNode->AddBehaviour<engine::Canvas>();
  engine::Node* under = scene.CreateNode("Under", canvasNode);
  auto* fill = under->AddBehaviour<engine::UiRect>();
  fill->anchorMin = {0.0f, 0.0f};
  fill->anchorMax = {1.0f, 1.0f};
  fill->size = {0.0f, 0.0f};
  int underClicks = 0, backs = 0;
  under->AddBehaviour<engine::Button>()->AddClickListener([&] { ++underClicks; });
  engine::ErrorScreenButton back;
  back.label = "Back";
  back.press = [&] { ++backs; };
  rig.screen = engine::ShowErrorScreen(scene, "This level could not load", "road2.csv:3: ...", back, canvasNode);
  EXPECT_EQ(rig.screen->GetBehaviour<engine::Canvas>(), nullptr) << "it draws in the canvas it is put in";
  engine::Node* button = scene.FindNode("Back");
  ASSERT_NE(button, nullptr);
  const engine::UiBox box = canvasNode->GetBehaviour<engine::Canvas>()->ScreenBox(rig.runtime->GetDisplay(), *button);
  const glm::vec2 at = (box.min + box.max) * 0.5f / rig.runtime->GetDisplay().PixelRatio();
  rig.Run("2 down 20 20\n3 up\n4 down " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n5 up\n" +
              "7 key escape\n8 keyup escape\n",
          9);
  EXPECT_EQ(backs, 2) << "one click on Back, one Escape";
  EXPECT_EQ(underClicks, 0) << "a press on the screen reached the button beneath";
}

TEST(ErrorScreen, LinesBreakAtSpacesWithinTheWidthAndCutWordsTooLongForALine) {
  const auto font = ui_testing::DejaVu();
  const float m = font->GetGlyph('m', 20).advance;
  struct Case {
    std::string text;
    float widthInMs;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", 10, {""}},
      {"mm mm mm", 5.5f, {"mm mm", "mm"}},   // a space is narrower than half an m
      {"mm mm mm", 100, {"mm mm mm"}},
      {"mm\nmm", 100, {"mm", "mm"}},
      {"mmmmm m", 2.5f, {"mm", "mm", "m m"}},  // the long word is cut; its last piece takes the next word
      {"  mm  ", 10, {"mm"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::BreakLines(*font, 20, c.text, c.widthInMs * m), c.lines) << '"' << c.text << '"';
}

}  // namespace
