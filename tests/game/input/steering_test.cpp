// Drag steering on the shipped game: the same drag, as a share of the window's width, sways
// the runner the same at every frame rate and window width; the sway stops at both ends and a
// drag back moves it at once; a press only records where the finger is, also when the finger
// is already down as the run starts.
#include <gtest/gtest.h>

#include <cmath>   // rounding frame counts
#include <string>  // traces

#include <glm/vec2.hpp>

#include "engine/app/runtime.h"
#include "game/flow/game_manager.h"
#include "game/framework/singleton/debug_setting.h"
#include "game/runner/normal_character.h"
#include "game/runner/player_manager.h"
#include "game/input/steering.h"
#include "game/support/shipped_game.h"

namespace steering_test {

// A loaded game with the run started (obstacles passed through) on a window `width` units wide.
class SteeredRun {
public:
  SteeredRun(float fps, float width) : dt_(1.0f / fps) {
    EXPECT_EQ(game_.Load(), "");
    engine::Display& display = game_.Runtime().GetDisplay();
    display.windowSize = display.framebufferSize = {width, width * 16.0f / 9.0f};
    DebugSetting::ins()->IsOpenDebug = true;
    DebugSetting::ins()->IsInvincible = true;
    Frame();
  }
  NormalCharacter& Runner() { return *dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter()); }
  void Start() { GameManager::ins()->GameStart(); }
  void Frame() { game_.Runtime().Frame(dt_); }
  engine::Input& Input() { return game_.Runtime().GetInput(); }
  // Puts the finger down at x (a frame), then drags it by dx over `frames` frames.
  void Drag(float x, float dx, int frames) {
    Input().SetPointer(true, {x, 100.0f});
    Frame();
    for (int k = 1; k <= frames; ++k) {
      Input().MovePointer({x + dx * float(k) / float(frames), 100.0f});
      Frame();
    }
  }
  void Lift() {
    Input().SetPointer(false, Input().PointerPosition());
    Frame();
  }

private:
  testing_support::ShippedGame game_;
  float dt_;
};

TEST(Steering, TheSameShareOfTheWindowSwaysTheSameAtEveryFrameRateAndWidth) {
  // 100 units of a 540-unit window (the same share of a 390-unit phone), dragged over half a
  // second, or in a single frame.
  struct Case {
    float fps, width;
    bool oneFrame;
  };
  const Case cases[] = {{30, 540, false},  {60, 540, false}, {120, 540, false}, {144, 540, false},
                        {30, 390, false},  {60, 390, false}, {120, 390, false}, {144, 390, false},
                        {60, 540, true},   {30, 390, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.fps)) + " fps, " + std::to_string(int(c.width)) + " units wide" +
                 (c.oneFrame ? ", in one frame" : ""));
    SteeredRun run(c.fps, c.width);
    run.Start();
    const int frames = c.oneFrame ? 1 : int(std::lround(0.5 * c.fps));
    run.Drag(c.width / 2, 100.0f * c.width / Steering::ReferenceWidth, frames);
    EXPECT_NEAR(run.Runner().aniStep, 0.5f, 1e-4f);
  }
}

TEST(Steering, TheSwayStopsAtBothEndsAndADragBackMovesItAtOnce) {
  // From 0, past an end (far, or by a little), then 20 units back: the sway moves by those 20
  // units (0.1) from the end.
  struct Case {
    float past, back, want;
  } cases[] = {{-1000, 20, 0.1f}, {-10, 20, 0.1f}, {1000, -20, 0.9f}, {210, -20, 0.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.past);
    SteeredRun run(60, 540);
    run.Start();
    run.Drag(270, c.past, 2);
    EXPECT_EQ(run.Runner().aniStep, c.past < 0 ? 0.0f : 1.0f);
    run.Input().MovePointer({270 + c.past + c.back, 100.0f});
    run.Frame();
    EXPECT_NEAR(run.Runner().aniStep, c.want, 1e-4f);
    // A new press far from where the last drag ended only records where the finger is.
    run.Lift();
    run.Input().SetPointer(true, {30.0f, 100.0f});
    run.Frame();
    EXPECT_NEAR(run.Runner().aniStep, c.want, 1e-4f) << "the press frame moved the sway";
  }
}

TEST(Steering, AFingerAlreadyDownWhenTheRunStartsSteersOnlyByWhatItMovesAfter) {
  SteeredRun run(60, 540);
  // Down on the start screen, away from its buttons, and kept down into the run.
  run.Input().SetPointer(true, {500.0f, 100.0f});
  run.Frame();
  run.Frame();
  run.Start();
  run.Frame();
  EXPECT_EQ(run.Runner().aniStep, 0.0f) << "the first frame of the run jumped the sway";
  run.Input().MovePointer({520.0f, 100.0f});
  run.Frame();
  EXPECT_NEAR(run.Runner().aniStep, 0.1f, 1e-4f);
}

}  // namespace steering_test
