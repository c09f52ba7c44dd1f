// The error screen in a running engine: the failure text broken to fit, and a click on Quit or
// Escape running the quit call (once per press); breaking lines by the font's advances.
#include <algorithm>   // counting and joining lines
#include <filesystem>  // a data folder of its own
#include <string>      // texts
#include <vector>      // lines

#include <gtest/gtest.h>  // tests

#include "engine/app/headless_loop.h"   // scripted frames
#include "engine/app/runtime.h"         // the engine
#include "engine/scene/node.h"          // finding widgets
#include "engine/ui/canvas.h"           // where Quit is drawn
#include "engine/ui/error_screen.h"     // under test
#include "engine/ui/text_widget.h"      // the message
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
    config.paths.persistentData = std::filesystem::temp_directory_path() / ("error_screen_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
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
