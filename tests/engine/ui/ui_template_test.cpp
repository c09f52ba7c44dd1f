// A screen as a template: every widget field read from the file (rectangles, colours, a font
// and a sprite by path, a scroll area's content by node path) and the start control's
// "Class.Method" call reaching the screen's behaviour when the canvas is clicked.
#include <gtest/gtest.h>  // tests

#include "engine/app/engine_setup.h"          // asset kinds
#include "engine/core/log.h"                  // no error lines
#include "engine/reflect/class_builder.h"     // the fixture screen
#include "engine/resources/asset_kinds.h"     // registration of kinds
#include "engine/resources/resource_store.h"  // loading the template
#include "engine/ui/button.h"                 // widgets read
#include "engine/ui/image_widget.h"
#include "engine/ui/scroll_area.h"
#include "engine/ui/text_widget.h"
#include "engine/ui/vertical_list.h"
#include "support/fixture_types.h"            // fixture registration
#include "ui_fixture.h"                       // clicking

namespace {

class StartScreenFixture : public engine::Behaviour {
public:
  int starts = 0;
  void GameStart() { ++starts; }
};

const bool registeredTemplateFixtures = testing_support::AddRegistration(1, [](engine::TypeRegistry& r) {
  engine::RegisterClass<StartScreenFixture>(r, "StartScreenFixture", "UiFixture").Method("GameStart", &StartScreenFixture::GameStart);
});

TEST(UiTemplateTest, AScreenTemplateSetsEveryWidgetFieldAndBindsItsStartControl) {
  engine::RegisterEngineAssetKinds(engine::AssetKinds::Main());
  engine::Scene scene;
  engine::ResourceStore store(std::string(BEATSKATE_TEST_FIXTURES) + "/engine/ui/fixtures", &scene);
  store.AddAssetRoot(BEATSKATE_GENERATED_ASSETS);
  engine::LogCapture log;
  engine::Node* screen = store.Instantiate("UI/StartScreen");
  ASSERT_NE(screen, nullptr) << (log.Errors().empty() ? "" : log.Errors()[0]);
  EXPECT_TRUE(log.Errors().empty());

  auto* canvas = screen->GetBehaviour<engine::Canvas>();
  EXPECT_EQ(canvas->referenceResolution, glm::vec2(1080, 1920));
  auto* titleRect = screen->FindChild("Title")->GetBehaviour<engine::UiRect>();
  EXPECT_EQ(titleRect->anchorMin, glm::vec2(0, 1));
  EXPECT_EQ(titleRect->anchoredPosition, glm::vec2(0, -40));
  auto* title = screen->FindChild("Title")->GetBehaviour<engine::TextWidget>();
  EXPECT_EQ(title->text, "Level 1");
  EXPECT_EQ(title->colour, engine::Colour(1, 0.8f, 0, 1));
  EXPECT_EQ(title->align, engine::TextAlign::Top);
  ASSERT_NE(title->font, nullptr);
  auto* bar = screen->FindChild("Progress")->GetBehaviour<engine::ImageWidget>();
  ASSERT_NE(bar->sprite, nullptr);
  EXPECT_EQ(bar->sprite->PixelSize(), glm::vec2(4, 2));
  EXPECT_EQ(bar->FillAmount(), 1.0f);
  auto* songs = screen->FindChild("Songs")->GetBehaviour<engine::ScrollArea>();
  EXPECT_EQ(songs->Content(), screen->FindChild("Songs/Content"));

  // At 1080 x 1920 the canvas scale is 1: the start control is centred 600 below the middle.
  engine::Display display;
  display.windowSize = display.framebufferSize = {1080, 1920};
  engine::OverlayList out;
  canvas->BuildOverlay(display, out);
  EXPECT_GT(out.quads.size(), 3u);  // the title's glyphs, the bar, the control
  engine::Input input;
  input.SetPointer(true, {540, 1560});
  canvas->HandlePointer(input, display);
  input.BeginFrame();
  input.SetPointer(false, {540, 1560});
  canvas->HandlePointer(input, display);
  EXPECT_EQ(screen->GetBehaviour<StartScreenFixture>()->starts, 1);
}

}  // namespace
