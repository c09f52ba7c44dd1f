// The player's input as actions: what the pointer produces (a drag's steering, a press's
// confirm with its time; the keys' are keys_and_pads_test.cpp's), and a device added as an action source reaching the
// runner (steering at a rate, frame-rate free) and the run's pause (the player's own pause, a
// tap to resume); the frame the run starts steers nothing.
#include <gtest/gtest.h>

#include <cmath>   // frames in a time
#include <memory>  // the added device
#include <string>  // traces

#include "engine/app/runtime.h"
#include "engine/input/input.h"
#include "game/flow/game_manager.h"
#include "game/framework/singleton/debug_setting.h"
#include "game/input/input_actions.h"
#include "game/input/steering.h"
#include "game/runner/normal_character.h"
#include "game/runner/player_manager.h"
#include "game/runner/run_pause.h"
#include "game/support/game_runtime.h"
#include "game/support/shipped_game.h"

namespace input_actions_test {

TEST(InputActions, ThePointerSteersByItsDragAndConfirmsByItsPressWithItsTime) {
  testing_support::GameRuntime game;
  engine::Runtime& rt = game.Runtime();
  rt.GetDisplay().windowSize = {390.0f, 844.0f};
  engine::Input& input = rt.GetInput();
  double now = 5.0;
  input.eventClock = [&] { return now; };
  EXPECT_FALSE(ReadActions(rt).steer.held || ReadActions(rt).confirm.given);

  input.SetPointer(true, {100.0f, 300.0f}, 4.97);
  InputActions a = ReadActions(rt);
  EXPECT_TRUE(a.steer.began && a.steer.held);
  EXPECT_EQ(a.steer.sway, 0.0f) << "the press only marks where the finger is";
  EXPECT_TRUE(a.confirm.given);
  EXPECT_NEAR(a.confirm.age, 0.03, 1e-9);

  rt.Frame(1.0f / 60.0f);
  input.MovePointer({139.0f, 300.0f});
  a = ReadActions(rt);
  EXPECT_TRUE(a.steer.held && !a.steer.began && !a.confirm.given);
  EXPECT_FLOAT_EQ(a.steer.sway, Steering::SwayFor(39.0f, 390.0f));
  EXPECT_EQ(a.steer.rate, 0.0f);
  EXPECT_FALSE(a.back.given);

  rt.Frame(1.0f / 60.0f);
  input.SetPointer(false, {139.0f, 300.0f});
  a = ReadActions(rt);
  EXPECT_FALSE(a.steer.held);
  EXPECT_FALSE(a.back.given || a.pause.given || a.start.given) << "the pointer never goes back, pauses or starts";
}

// A device of the test's: holds steering at `rate` sway per second, or asks for a pause in the
// frame `pauseFrame`, or presses the shown screen's button (start) in `startFrame` (every
// reader of that frame hears it).
class TestDevice : public ActionSource {
public:
  float rate = 0;
  int64_t pauseFrame = -1;
  int64_t startFrame = -1;
  void AddActions(engine::Runtime& runtime, InputActions& actions) const override {
    if (rate != 0) {
      actions.steer.held = true;
      actions.steer.rate = rate;
    }
    if (runtime.Clock().frameCount == pauseFrame) actions.pause = {true, 0.0};
    if (runtime.Clock().frameCount == startFrame) actions.start = {true, 0.0};
  }
};

// The shipped game's run started (obstacles passed through), with the test's device added.
class RunWithDevice {
public:
  explicit RunWithDevice(float fps) : dt_(1.0f / fps), device_(std::make_shared<TestDevice>()) {
    EXPECT_EQ(game_.Load(), "");
    DebugSetting::ins()->IsOpenDebug = true;
    DebugSetting::ins()->IsInvincible = true;
    AddActionSource(game_.Runtime(), device_);
    Frame();
    GameManager::ins()->GameStart();
    Frame();
  }
  ~RunWithDevice() { RemoveActionSource(game_.Runtime(), device_.get()); }
  NormalCharacter& Runner() { return *dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter()); }
  TestDevice& Device() { return *device_; }
  engine::Runtime& Runtime() { return game_.Runtime(); }
  void Frame() { game_.Runtime().Frame(dt_); }
  void Seconds(double s) {
    for (long i = 0; i < std::lround(s / dt_); ++i) Frame();
  }

private:
  testing_support::ShippedGame game_;
  float dt_;
  std::shared_ptr<TestDevice> device_;
};

// A device that presses confirm and back at the ages given (none where negative) and steers by
// a fixed change of sway.
class PressingDevice : public ActionSource {
public:
  double confirmAge = -1;
  double backAge = -1;
  float sway = 0;
  void AddActions(engine::Runtime&, InputActions& actions) const override {
    if (confirmAge >= 0) actions.confirm = {true, confirmAge};
    if (backAge >= 0) actions.back = {true, backAge};
    if (sway != 0) {
      actions.steer.held = true;
      actions.steer.sway = sway;
    }
  }
};

TEST(InputActions, DevicesAddUpAndAPressHeardTwiceCountsOnceAtTheEarliest) {
  struct Case {
    const char* name;
    bool pointerDown;     // the pointer pressed this frame (its press 0.03 s ago)
    double deviceAge;     // the device's confirm, none where negative
    bool confirmed;
    double age;
  };
  const Case cases[] = {
      {"pointer only", true, -1, true, 0.03},
      {"device only", false, 0.01, true, 0.01},
      {"device earlier than the pointer", true, 0.08, true, 0.08},
      {"pointer earlier than the device", true, 0.0, true, 0.03},
      {"neither", false, -1, false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::GameRuntime game;
    engine::Runtime& rt = game.Runtime();
    rt.GetDisplay().windowSize = {540.0f, 960.0f};
    double now = 2.0;
    rt.GetInput().eventClock = [&] { return now; };
    auto device = std::make_shared<PressingDevice>();
    device->confirmAge = c.deviceAge;
    device->sway = 0.125f;
    AddActionSource(rt, device);
    if (c.pointerDown) rt.GetInput().SetPointer(true, {100.0f, 100.0f}, 1.97);
    const InputActions a = ReadActions(rt);
    EXPECT_EQ(a.confirm.given, c.confirmed);
    EXPECT_NEAR(a.confirm.age, c.age, 1e-9);
    EXPECT_FALSE(a.back.given);
    EXPECT_TRUE(a.steer.held);
    EXPECT_FLOAT_EQ(a.steer.sway, 0.125f) << "the pointer's press drags nothing; the device's change counts";

    rt.Frame(1.0f / 60.0f);
    rt.GetInput().MovePointer({154.0f, 100.0f});
    device->confirmAge = -1;
    device->backAge = 0.02;
    const InputActions b = ReadActions(rt);
    EXPECT_FALSE(b.confirm.given);
    EXPECT_TRUE(b.back.given);
    EXPECT_NEAR(b.back.age, 0.02, 1e-9);
    const float pointerSway = c.pointerDown ? Steering::SwayFor(54.0f, 540.0f) : 0.0f;
    EXPECT_FLOAT_EQ(b.steer.sway, pointerSway + 0.125f) << "the two steer together";

    RemoveActionSource(rt, device.get());
    EXPECT_FALSE(ReadActions(rt).back.given) << "a removed device is heard no more";
  }
}

TEST(InputActions, ADeviceSteeringAtARateSwaysTheRunnerByItsRateTimesTheTimeAtEveryFrameRate) {
  for (float fps : {30.0f, 60.0f, 120.0f}) {
    SCOPED_TRACE(std::to_string(int(fps)) + " fps");
    RunWithDevice run(fps);
    run.Seconds(1.0);  // the run is under way: its clock follows the song
    run.Device().rate = 2.5f;
    run.Seconds(0.2);
    EXPECT_NEAR(run.Runner().aniStep, 0.5f, 1e-4f);
    run.Device().rate = 0;
    run.Seconds(0.2);
    EXPECT_NEAR(run.Runner().aniStep, 0.5f, 1e-4f) << "let go, the sway stays where it is";
    run.Device().rate = -3.0f;
    run.Seconds(1.0);
    EXPECT_EQ(run.Runner().aniStep, 0.0f) << "held to the end";
  }
}

// A device's pause holds the run; a tap beside the pause's buttons does not go on; a tap on
// RESUME, or the device's press of the shown button (start: Enter, Space, a pad's south), starts
// the count-in, after which the run goes on.
TEST(InputActions, ADevicesPauseHoldsTheRunUntilResumeAndTheCountIn) {
  struct ResumeCase {
    const char* what;
    bool byDevice;
  };
  const ResumeCase cases[] = {{"a tap on RESUME", false}, {"the device's start", true}};
  for (const ResumeCase& c : cases) {
    SCOPED_TRACE(c.what);
    RunWithDevice run(60);
    run.Seconds(1.0);
    run.Device().pauseFrame = run.Runtime().Clock().frameCount + 1;
    run.Frame();
    EXPECT_EQ(RunPause::ins()->CurrentPhase(), RunPause::Phase::Waiting);
    EXPECT_EQ(RunPause::ins()->Shown(), "Paused");
    const double track = run.Runner().songClock.Time();
    run.Seconds(1.0);
    EXPECT_EQ(run.Runner().songClock.Time(), track) << "the run holds";
    engine::Input& input = run.Runtime().GetInput();
    // Beside the buttons, low on the screen: a tap there is a confirm, not RESUME.
    input.SetPointer(true, {270.0f, 900.0f});
    run.Frame();
    input.SetPointer(false, {270.0f, 900.0f});
    run.Frame();
    EXPECT_EQ(RunPause::ins()->CurrentPhase(), RunPause::Phase::Waiting) << "a tap beside the buttons";
    if (c.byDevice) {
      run.Device().startFrame = run.Runtime().Clock().frameCount + 1;
      run.Frame();
    } else {
      input.SetPointer(true, {270.0f, 480.0f});
      run.Frame();
      input.SetPointer(false, {270.0f, 480.0f});
      run.Frame();  // the press and the release over Resume: a click
    }
    EXPECT_EQ(RunPause::ins()->CurrentPhase(), RunPause::Phase::CountIn);
    run.Seconds(RunPause::CountFrom * RunPause::CountStepSeconds + 0.1);
    EXPECT_EQ(RunPause::ins()->CurrentPhase(), RunPause::Phase::Running);
    run.Seconds(0.5);
    EXPECT_GT(run.Runner().songClock.Time(), track + 0.3);
  }
}

TEST(InputActions, TheFrameTheRunStartsInSteersNothing) {
  testing_support::ShippedGame game;
  ASSERT_EQ(game.Load(), "");
  engine::Runtime& rt = game.Runtime();
  engine::Input& input = rt.GetInput();
  input.SetPointer(true, {500.0f, 100.0f});
  rt.Frame(1.0f / 60.0f);
  input.MovePointer({540.0f, 100.0f});  // a drag this frame, before the run starts in it
  auto& runner = *dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());
  runner.StartMove();
  runner.ControlAni(true);
  EXPECT_EQ(runner.aniStep, 0.0f);
}

}  // namespace input_actions_test
