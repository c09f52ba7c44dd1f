// Buttons: listeners in order, removal, owners that die; the template's "Class.Method" call
// found on the node or above; clicks from the pointer through the canvas.
#include <string>  // recorded calls
#include <vector>  // recorded calls

#include <gtest/gtest.h>  // tests

#include "engine/core/log.h"               // unresolved calls
#include "engine/reflect/class_builder.h"  // fixture screen class
#include "engine/ui/button.h"              // under test
#include "engine/ui/image_widget.h"        // something drawn over a button
#include "engine/ui/scroll_area.h"         // drags
#include "support/fixture_types.h"         // fixture registration
#include "ui_fixture.h"                    // a canvas

namespace {

// Checks how a button turns a click into calls, both by calling Click directly and by sending
// pointer input through a canvas scene. Listeners, and the fixture behaviour that a bound call
// resolves to, append a word to this shared list, so one comparison shows which calls ran, how
// often and in what order. The fixture classes are registered by name beforehand, because a bound
// call is plain text that has to be looked up. Widgets are placed by offsets from the centre of a
// 540 x 960 canvas, while pointer positions count from its top-left corner.
std::vector<std::string> gCalls;

class PanelFixture : public engine::Behaviour {
public:
  void GameStart() { gCalls.push_back("GameStart"); }
  void Fails() { throw engine::ArgumentError("no level"); }
};
class SubPanelFixture : public PanelFixture {};

// The constant exists for its initialiser, which adds the registration at start-up without any
// test calling it. SubPanelFixture lists no methods of its own; it only names PanelFixture as its
// base, and that link lets it answer a call written for PanelFixture.
const bool registeredButtonFixtures = testing_support::AddRegistration(1, [](engine::TypeRegistry& r) {
  engine::RegisterClass<PanelFixture>(r, "PanelFixture", "UiFixture")
      .Method("GameStart", &PanelFixture::GameStart)
      .Method("Fails", &PanelFixture::Fails);
  engine::RegisterClass<SubPanelFixture>(r, "SubPanelFixture", "UiFixture").Base<PanelFixture>();
});

class ButtonTest : public ::testing::Test {
protected:
  // The list is global and outlives each fixture object, so words left by an earlier test would
  // show up in the next one's comparison.
  void SetUp() override { gCalls.clear(); }
  ui_testing::CanvasScene s;
};

TEST_F(ButtonTest, RunsTheBoundCallThenListenersInOrder) {
  engine::Node* screen = s.Add("StartScreen", {0, 0}, {540, 960});
  // The behaviour sits on the button's parent and is of the derived class, so the bound call
  // resolves only if the search climbs the tree and accepts a subclass of the class it names.
  screen->AddBehaviour<SubPanelFixture>();
  auto* button = s.Add("Start", {0, 0}, {100, 50}, screen)->AddBehaviour<engine::Button>();
  button->clickCall = "PanelFixture.GameStart";
  button->AddClickListener([] { gCalls.push_back("first"); });
  const int second = button->AddClickListener([] { gCalls.push_back("second"); });
  // This listener adds another one each time it runs. The new one must wait for the next click: it
  // is missing from the first expected list and appears once in the second, although the second
  // click adds yet another.
  button->AddClickListener([&] {
    gCalls.push_back("third");
    button->AddClickListener([] { gCalls.push_back("added during a click"); });
  });
  button->Click();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"GameStart", "first", "second", "third"}));
  gCalls.clear();
  // Removal goes by the number that AddClickListener returned, and the remaining listeners keep
  // their order.
  button->RemoveClickListener(second);
  button->Click();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"GameStart", "first", "third", "added during a click"}));
}

TEST_F(ButtonTest, AListenerOfADestroyedOwnerIsDropped) {
  auto* button = s.Add("B", {0, 0}, {10, 10})->AddBehaviour<engine::Button>();
  engine::Node* card = s.scene.CreateNode("Card");
  auto* owner = card->AddBehaviour<PanelFixture>();
  button->AddClickListener(owner, [] { gCalls.push_back("owned"); });
  button->AddClickListener([] { gCalls.push_back("free"); });
  button->Click();
  // Nothing flushes the scene before the next click, so the owner has to count as gone as soon as
  // Destroy is called. The count further down is read after that click and includes only the
  // listener without an owner.
  s.scene.Destroy(card);
  button->Click();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"owned", "free", "free"}));
  EXPECT_EQ(button->ClickListenerCount(), 1u);
}

TEST_F(ButtonTest, ABoundCallThatDoesNotResolveLogsOneLineAndListenersStillRun) {
  struct Case {
    const char* call;
    const char* problem;
  } cases[] = {
      {"GameStart", "not of the form Class.Method"},
      {"NoSuchClass.GameStart", "no registered class NoSuchClass"},
      {"PanelFixture.NoSuchMethod", "UiFixture.PanelFixture has no public method NoSuchMethod()"},
      {"UiFixture.SubPanelFixture.GameStart", "no UiFixture.SubPanelFixture on this node or above"},
  };
  engine::Node* screen = s.Add("Screen", {0, 0}, {540, 960});
  screen->AddBehaviour<PanelFixture>();  // a base: does not answer for the derived class
  for (const Case& c : cases) {
    gCalls.clear();
    // A fresh capture for each case, so that the count of one error below does not include lines
    // from earlier rounds.
    engine::LogCapture log;
    auto* button = s.Add("Go", {0, 0}, {10, 10}, screen)->AddBehaviour<engine::Button>();
    button->AddClickListener([] { gCalls.push_back("listener"); });
    // Set after the behaviour was added to a shown node, so the check made at creation does not
    // see this name and the single error comes from the click.
    button->clickCall = c.call;
    button->Click();
    // Stops the test here if the count is wrong, since the next check reads the first element.
    ASSERT_EQ(log.Errors().size(), 1u) << c.call;
    EXPECT_EQ(log.Errors()[0], std::string("button Go: clickCall \"") + c.call + "\": " + c.problem);
    EXPECT_EQ(gCalls, std::vector<std::string>{"listener"}) << c.call;
  }
}

TEST_F(ButtonTest, ATemplateCallNamingAnUnknownClassIsReportedWhenTheButtonIsCreated) {
  engine::LogCapture log;
  engine::Node* n = s.scene.CreateNode("Later", s.root);
  // Hiding the node first holds back the button's creation, which leaves time to set its fields.
  // The error then appears on showing the node, without any click.
  n->SetShown(false);
  auto* button = n->AddBehaviour<engine::Button>();
  button->clickCall = "Missing.Go";
  EXPECT_TRUE(log.Errors().empty());
  n->SetShown(true);  // created now, with its fields set
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"button Later: clickCall \"Missing.Go\": no registered class Missing"});
}

// Under covers x 170..370 and y 380..580; Over covers x 270..370 and y 430..530. So (330, 480)
// lies in both and (200, 480) only in Under.
TEST_F(ButtonTest, PointerClicksTheTopmostShownInteractableButton) {
  auto* under = s.Add("Under", {0, 0}, {200, 200})->AddBehaviour<engine::Button>();
  auto* over = s.Add("Over", {50, 0}, {100, 100})->AddBehaviour<engine::Button>();
  under->AddClickListener([] { gCalls.push_back("under"); });
  over->AddClickListener([] { gCalls.push_back("over"); });
  s.Click({330, 480});  // inside both: the later sibling is on top
  s.Click({200, 480});  // only inside the lower one
  s.Click({10, 10});    // neither
  EXPECT_EQ(gCalls, (std::vector<std::string>{"over", "under"}));
  gCalls.clear();
  // A button that is not interactable does not swallow the click; it goes to the one below. The
  // flag is set back before Over is hidden, so the second click tests hiding alone.
  over->interactable = false;
  s.Click({330, 480});
  over->interactable = true;
  over->GetNode()->SetShown(false);
  s.Click({330, 480});
  EXPECT_EQ(gCalls, (std::vector<std::string>{"under", "under"}));
}

// The button covers x 220..320 and y 430..530, which leaves (500, 900) outside. The list is not
// cleared between drags, so the single entry at the end belongs to the last one.
TEST_F(ButtonTest, PressAndReleaseMustBothBeOverTheButton) {
  auto* b = s.Add("B", {0, 0}, {100, 100})->AddBehaviour<engine::Button>();
  b->AddClickListener([] { gCalls.push_back("click"); });
  s.Drag({270, 480}, {500, 900});  // slid off
  s.Drag({500, 900}, {270, 480});  // slid on
  EXPECT_TRUE(gCalls.empty());
  s.Drag({270, 480}, {275, 485});  // a little wobble is still a click
  EXPECT_EQ(gCalls, std::vector<std::string>{"click"});
}

TEST_F(ButtonTest, PointerInWindowUnitsHitsTheSameButtonOnADenseScreen) {
  s.display.windowSize = {540, 960};
  s.display.framebufferSize = {1080, 1920};
  auto* b = s.Add("B", {200, 0}, {100, 100})->AddBehaviour<engine::Button>();  // centre (470, 480) in window units
  b->AddClickListener([] { gCalls.push_back("click"); });
  s.Click({470, 480});
  EXPECT_EQ(gCalls, std::vector<std::string>{"click"});
  // ButtonAt takes framebuffer pixels, unlike Click: at two pixels per window unit, (470, 480)
  // becomes (940, 960).
  EXPECT_EQ(s.canvas->ButtonAt(s.display, {940, 960}), b);
}

// The area covers x 120..420 and the card x 170..370, both around y 480. The drag starts and ends
// on the card, so without the scroll area taking it, press and release would both be over the
// button.
TEST_F(ButtonTest, DraggingAScrollAreaDoesNotClickTheButtonUnderneath) {
  engine::Node* area = s.Add("Area", {0, 0}, {300, 300});
  area->AddBehaviour<engine::ScrollArea>();
  auto* card = s.Add("Card", {0, 0}, {200, 100}, area)->AddBehaviour<engine::Button>();
  card->AddClickListener([] { gCalls.push_back("card"); });
  s.Drag({270, 480}, {270, 430});
  EXPECT_TRUE(gCalls.empty());
  s.Click({270, 480});
  EXPECT_EQ(gCalls, std::vector<std::string>{"card"});
  // Outside the area's clip the card cannot be hit, even where its rectangle reaches.
  card->GetNode()->GetBehaviour<engine::UiRect>()->size = {600, 100};
  // The widened card reaches from x -30 to 570, but the area's clip starts at x 120, so 100 misses
  // and 150 hits.
  EXPECT_EQ(s.canvas->ButtonAt(s.display, {100, 480}), nullptr);
  EXPECT_EQ(s.canvas->ButtonAt(s.display, {150, 480}), card);
}

}  // namespace
