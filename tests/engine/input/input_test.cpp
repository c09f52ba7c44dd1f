// Input edges: press, hold and release within and across frames; the pointer's move since the
// frame before; touches and the multi-touch switch; a press's age where it came with its time;
// keys; the touch and drop verbs of the headless script.
#include <string>  // case names
#include <vector>  // event tables

#include <gtest/gtest.h>  // tests

#include "engine/app/headless_loop.h"  // touch verbs
#include "engine/core/errors.h"        // script errors
#include "engine/input/input.h"        // under test

namespace {

struct Edges {
  bool pressed, held, released;
};
Edges Of(const engine::Input& in) { return {in.PointerPressedThisFrame(), in.PointerHeld(), in.PointerReleasedThisFrame()}; }

TEST(Input, PointerEdgesWithinAndAcrossFrames) {
  engine::Input in;
  // Pressed and released before the same frame: both edges, not held afterwards.
  in.SetPointer(true, {10, 20});
  in.SetPointer(false, {10, 20});
  Edges e = Of(in);
  EXPECT_TRUE(e.pressed);
  EXPECT_TRUE(e.released);
  EXPECT_FALSE(e.held);
  in.BeginFrame();
  e = Of(in);
  EXPECT_FALSE(e.pressed || e.released || e.held);

  // Down frame: pressed and held; next frame only held; release frame only released.
  in.SetPointer(true, {5, 5});
  e = Of(in);
  EXPECT_TRUE(e.pressed && e.held && !e.released);
  in.BeginFrame();
  in.MovePointer({50, 5});
  e = Of(in);
  EXPECT_TRUE(!e.pressed && e.held && !e.released);
  EXPECT_EQ(in.PointerPosition(), glm::vec2(50, 5));
  in.BeginFrame();
  in.SetPointer(false, {50, 5});
  e = Of(in);
  EXPECT_TRUE(!e.pressed && !e.held && e.released);
}

TEST(Input, ThePointersDeltaIsItsMoveSinceTheFrameBeforeWhileItStaysDown) {
  engine::Input in;
  in.MovePointer({100, 10});
  EXPECT_EQ(in.PointerDelta(), glm::vec2(0, 0)) << "a pointer that is up drags nothing";
  in.BeginFrame();
  in.SetPointer(true, {40, 10});
  in.MovePointer({45, 12});
  EXPECT_EQ(in.PointerDelta(), glm::vec2(0, 0)) << "the frame it goes down only marks where it is";
  in.BeginFrame();
  in.MovePointer({50, 12});
  in.MovePointer({60, 15});
  EXPECT_EQ(in.PointerDelta(), glm::vec2(15, 3)) << "every move since the frame before";
  EXPECT_EQ(in.PointerDelta(), glm::vec2(15, 3)) << "the same however often it is read";
  in.BeginFrame();
  EXPECT_EQ(in.PointerDelta(), glm::vec2(0, 0)) << "still down, not moved";
  in.SetPointer(false, {70, 15});
  EXPECT_EQ(in.PointerDelta(), glm::vec2(0, 0)) << "lifted";
  in.BeginFrame();
  in.SetPointer(true, {200, 15});
  EXPECT_EQ(in.PointerDelta(), glm::vec2(0, 0)) << "a new press far away drags nothing";
}

TEST(Input, FirstTouchDrivesThePointerAndTheSwitchHidesOthers) {
  for (bool multi : {true, false}) {
    SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
    engine::Input in;
    in.multiTouchEnabled = multi;
    in.TouchDown(7, {100, 200});
    in.TouchDown(9, {300, 400});  // a second finger
    EXPECT_TRUE(in.PointerPressedThisFrame());
    EXPECT_EQ(in.PointerPosition(), glm::vec2(100, 200));
    ASSERT_EQ(in.Touches().size(), multi ? 2u : 1u);
    EXPECT_EQ(in.Touches()[0].id, 7);
    EXPECT_TRUE(in.Touches()[0].pressedThisFrame);
    in.BeginFrame();
    in.TouchMove(9, {310, 400});  // the second finger never moves the pointer
    in.TouchMove(7, {120, 200});
    EXPECT_EQ(in.PointerPosition(), glm::vec2(120, 200));
    EXPECT_FALSE(in.Touches()[0].pressedThisFrame);
    // The first finger lifts: the pointer is released; the second does not take it over.
    in.TouchUp(7);
    EXPECT_TRUE(in.PointerReleasedThisFrame());
    EXPECT_FALSE(in.PointerHeld());
    EXPECT_TRUE(in.Touches()[0].releasedThisFrame);
    in.BeginFrame();
    in.TouchMove(9, {0, 0});
    EXPECT_FALSE(in.PointerHeld());
    EXPECT_EQ(in.PointerPosition(), glm::vec2(120, 200));
    EXPECT_EQ(in.Touches().size(), multi ? 1u : 0u);
    in.TouchUp(9);
    in.BeginFrame();
    EXPECT_TRUE(in.Touches().empty());
    // With no finger down, the next touch is the primary pointer again.
    in.TouchDown(9, {1, 2});
    EXPECT_TRUE(in.PointerPressedThisFrame());
    EXPECT_EQ(in.Touches().size(), 1u);
  }
}

TEST(Input, TapWithinOneFrameAndKeys) {
  engine::Input in;
  in.TouchDown(1, {4, 4});
  in.TouchUp(1);
  EXPECT_TRUE(in.PointerPressedThisFrame() && in.PointerReleasedThisFrame());
  ASSERT_EQ(in.Touches().size(), 1u);
  EXPECT_TRUE(in.Touches()[0].pressedThisFrame && in.Touches()[0].releasedThisFrame);

  in.SetKey('A', true);
  in.SetKey('A', false);
  in.SetKey('B', true);
  EXPECT_TRUE(in.KeyPressedThisFrame('A'));  // went down this frame though already up again
  EXPECT_FALSE(in.KeyHeld('A'));
  in.BeginFrame();
  in.SetKey('B', true);  // a repeat is no new edge
  EXPECT_FALSE(in.KeyPressedThisFrame('B'));
  EXPECT_TRUE(in.KeyHeld('B'));
  EXPECT_TRUE(in.Touches().empty());
}

TEST(Input, APressFedWithItsTimeTellsItsAgeForItsFrameOnly) {
  double now = 10.0;
  engine::Input in;
  in.eventClock = [&] { return now; };
  in.SetPointer(true, {1, 1}, 9.98);  // the mouse, 20 ms ago
  EXPECT_NEAR(in.PointerPressAge(), 0.02, 1e-9);
  in.BeginFrame();
  EXPECT_EQ(in.PointerPressAge(), 0.0) << "no press this frame";
  in.SetPointer(false, {1, 1});
  in.BeginFrame();
  // A first touch carries its time to the pointer; a second finger's time changes nothing.
  in.TouchDown(4, {2, 2}, 9.99);
  in.TouchDown(5, {3, 3}, 9.995);
  EXPECT_NEAR(in.PointerPressAge(), 0.01, 1e-9);
  in.TouchUp(4);
  in.BeginFrame();
  // Without a time (the desktop's polled input, scripts) or a clock, a press is of the frame.
  in.SetPointer(true, {1, 1});
  EXPECT_EQ(in.PointerPressAge(), 0.0);
  in.SetPointer(false, {1, 1});
  in.BeginFrame();
  in.eventClock = nullptr;
  in.SetPointer(true, {1, 1}, 9.9);
  EXPECT_EQ(in.PointerPressAge(), 0.0);
}

TEST(Input, ScriptTouchVerbs) {
  auto events = engine::ParseInputScript("3 touch 2 10 20\n4 touchmove 2 30 20\n5 touchup 2\n");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, engine::InputEvent::Kind::TouchDown);
  EXPECT_EQ(events[0].touch, 2);
  EXPECT_EQ(events[1].position, glm::vec2(30, 20));
  EXPECT_EQ(events[2].kind, engine::InputEvent::Kind::TouchUp);
  for (const char* bad : {"1 touch\n", "1 touch 1 5\n", "1 touchup\n"})
    EXPECT_THROW(engine::ParseInputScript(bad), engine::FormatError) << bad;
}

TEST(Input, ScriptDropVerbTakesTheRestOfTheLine) {
  auto events = engine::ParseInputScript("7 drop  /home/me/My Songs/It's a tune.ogg \r\n8 drop b.wav # a comment\n");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, engine::InputEvent::Kind::Drop);
  EXPECT_EQ(events[0].frame, 7);
  EXPECT_EQ(events[0].file, "/home/me/My Songs/It's a tune.ogg");
  EXPECT_EQ(events[1].file, "b.wav");
  for (const char* bad : {"1 drop\n", "1 drop   \t\n", "1 drop # no file\n"})
    EXPECT_THROW(engine::ParseInputScript(bad), engine::FormatError) << bad;
}

}  // namespace

namespace input_pad_test {

TEST(Input, PadButtonsHaveEdgesLikeKeysAndTheStickIsKeptAsFed) {
  engine::Input in;
  in.SetPadButton(engine::PadSouth, true);
  in.SetPadButton(engine::PadSouth, false);
  in.SetPadButton(engine::PadStart, true);
  in.SetPadStick({0.5f, -0.25f});
  EXPECT_TRUE(in.PadPressedThisFrame(engine::PadSouth)) << "went down this frame though already up again";
  EXPECT_FALSE(in.PadHeld(engine::PadSouth));
  EXPECT_TRUE(in.PadPressedThisFrame(engine::PadStart) && in.PadHeld(engine::PadStart));
  in.BeginFrame();
  in.SetPadButton(engine::PadStart, true);  // polled again, still down: no new edge
  EXPECT_FALSE(in.PadPressedThisFrame(engine::PadStart));
  EXPECT_TRUE(in.PadHeld(engine::PadStart));
  EXPECT_EQ(in.PadStick(), glm::vec2(0.5f, -0.25f)) << "the stick stays where it was fed";
}

TEST(Input, ScriptPadVerbs) {
  auto events = engine::ParseInputScript("2 stick -0.5 0.25\n3 button south\n4 buttonup start\n5 button left\n");
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, engine::InputEvent::Kind::PadStick);
  EXPECT_EQ(events[0].position, glm::vec2(-0.5f, 0.25f));
  EXPECT_EQ(events[1].kind, engine::InputEvent::Kind::PadDown);
  EXPECT_EQ(events[1].key, engine::PadSouth);
  EXPECT_EQ(events[2].kind, engine::InputEvent::Kind::PadUp);
  EXPECT_EQ(events[2].key, engine::PadStart);
  EXPECT_EQ(events[3].key, engine::PadDpadLeft);
  for (const char* bad : {"1 stick\n", "1 stick 0.5\n", "1 button\n", "1 button east\n"})
    EXPECT_THROW(engine::ParseInputScript(bad), engine::FormatError) << bad;
}

}  // namespace input_pad_test
