// Pausing a run: the application going away holds the run and its song together; back, a tap
// and a count-in start them again in step, on the frame clock and on a drifting sound clock;
// the text over the in-game screen; a new run is not the held one.
#include <gtest/gtest.h>

#include <cmath>   // fabs
#include <memory>  // mixers
#include <string>  // texts

#include "engine/anim/anim_controller.h"
#include "engine/app/runtime.h"
#include "engine/audio/headless_mixer.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/text_widget.h"
#include "game/audio/music_manager.h"
#include "game/flow/game_manager.h"
#include "game/framework/singleton/debug_setting.h"
#include "game/runner/camera_manager.h"
#include "game/runner/normal_character.h"
#include "game/runner/player_manager.h"
#include "game/runner/run_pause.h"
#include "game/support/drifting_mixer.h"
#include "game/support/shipped_game.h"
#include "game/ui/game_music_ui.h"
#include "game/ui/game_ui.h"
#include "game/ui/ui_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Between frames: where the song is heard less where the track is.
double Gap(const NormalCharacter& runner) { return MusicManager::ins()->Song().heard - runner.songClock.Time(); }

void Frames(engine::Runtime& rt, int n) {
  for (int i = 0; i < n; ++i) rt.Frame(kFrame);
}

struct PauseCase {
  const char* what;
  bool drifting;
  bool byFocus;  // focus lost and back instead of pause and resume
};

}  // namespace

TEST(RunPause, AwayHoldsTheRunAndTheSongAndATapAndACountInStartThemInStep) {
  const PauseCase cases[] = {
      {"paused on the frame clock", false, false},
      {"focus lost on the frame clock", false, true},
      {"paused on a late, drifting sound clock", true, false},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::shared_ptr<engine::Mixer> mixer = std::make_shared<engine::HeadlessMixer>();
    if (c.drifting) {
      auto d = std::make_shared<testing_support::DriftingMixer>();
      d->late = 0.12;
      d->drift = 0.003;
      mixer = d;
    }
    testing_support::ShippedGame game(mixer);
    ASSERT_EQ(game.Load(), "");
    engine::Runtime& rt = game.Runtime();
    DebugSetting::ins()->IsOpenDebug = true;  // no steering: obstacles are passed through
    DebugSetting::ins()->IsInvincible = true;
    rt.Frame(kFrame);
    GameManager::ins()->GameStart();
    auto* runner = dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());
    ASSERT_NE(runner, nullptr);
    Frames(rt, 600);
    const double gapBefore = Gap(*runner);
    EXPECT_LT(std::fabs(gapBefore), kFrame);

    auto away = [&](bool gone) { c.byFocus ? rt.Focus(!gone) : rt.Pause(gone); };
    away(true);
    const double track = runner->songClock.Time();
    const double heard = MusicManager::ins()->Song().heard;
    Frames(rt, 300);
    EXPECT_EQ(RunPause::ins()->CurrentPhase(), RunPause::Phase::Held);
    EXPECT_EQ(RunPause::ins()->Shown(), "Paused");
    EXPECT_EQ(runner->songClock.Time(), track);
    EXPECT_EQ(MusicManager::ins()->Song().heard, heard) << "the song holds with the run";

    away(false);
    Frames(rt, 120);  // back, but nothing goes on before a tap
    EXPECT_EQ(RunPause::ins()->CurrentPhase(), RunPause::Phase::Waiting);
    EXPECT_EQ(RunPause::ins()->Shown(), "Paused");
    EXPECT_EQ(runner->songClock.Time(), track);

    rt.GetInput().SetPointer(true, {270.0f, 480.0f});
    rt.Frame(kFrame);
    rt.GetInput().SetPointer(false, {270.0f, 480.0f});
    rt.Frame(kFrame);  // the press and the release over Resume: a click
    ASSERT_EQ(RunPause::ins()->CurrentPhase(), RunPause::Phase::CountIn);
    std::string counted = RunPause::ins()->Shown();
    int countFrames = 1;
    while (RunPause::ins()->CurrentPhase() == RunPause::Phase::CountIn && countFrames < 600) {
      EXPECT_EQ(runner->songClock.Time(), track);
      rt.Frame(kFrame);
      ++countFrames;
      const std::string& shown = RunPause::ins()->Shown();
      if (!shown.empty() && shown != counted.substr(counted.size() - 1)) counted += shown;
    }
    EXPECT_EQ(counted, "321");
    EXPECT_NEAR(countFrames * kFrame, RunPause::CountFrom * RunPause::CountStepSeconds, 3 * kFrame);
    EXPECT_EQ(RunPause::ins()->Shown(), "");

    Frames(rt, 60);
    EXPECT_GT(runner->songClock.Time(), track + 0.9);
    EXPECT_NEAR(Gap(*runner), gapBefore, 1e-3) << "the song and the track went on together";
    if (!c.drifting) {
      EXPECT_EQ(Gap(*runner), 0.0) << "on the frame clock they stay exactly in step";
    }
  }
}

// What the run has under way when it is held stays where it stood: on level 1 the runner
// enters the speed-up at 28.8 s (the camera glides to its speed-up pose over 0.8 s) and the
// stop the piece before scheduled ends it at 31.3 s of track time. Held at 29 s for longer
// than both, the glide and the stop wait, and the stop still comes at 31.3 s of track time.
TEST(RunPause, TheSpeedUpsStopAndTheCamerasGlideHoldWithTheRun) {
  testing_support::ShippedGame game;
  ASSERT_EQ(game.Load(), "");
  engine::Runtime& rt = game.Runtime();
  DebugSetting::ins()->IsOpenDebug = true;
  DebugSetting::ins()->IsInvincible = true;
  rt.Frame(kFrame);
  GameManager::ins()->GameStart();
  auto* runner = dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());
  ASSERT_NE(runner, nullptr);
  engine::Node* rig = CameraManager::ins()->GetNode();
  while (runner->songClock.Time() < 29.0) rt.Frame(kFrame);
  ASSERT_EQ(runner->Ani()->CurrentState(1), "speedUp");
  const glm::vec3 gliding = rig->LocalPosition();
  const float tuck = runner->Ani()->NormalizedTime(1);
  const double heldAt = runner->songClock.Time();

  rt.Focus(false);
  Frames(rt, 300);
  rt.Focus(true);
  Frames(rt, 30);
  rt.GetInput().SetPointer(true, {270.0f, 480.0f});
  rt.Frame(kFrame);
  rt.GetInput().SetPointer(false, {270.0f, 480.0f});
  rt.Frame(kFrame);
  ASSERT_EQ(RunPause::ins()->CurrentPhase(), RunPause::Phase::CountIn) << "the tap on Resume";
  while (RunPause::ins()->CurrentPhase() != RunPause::Phase::Running) {
    EXPECT_EQ(rig->LocalPosition(), gliding);
    EXPECT_EQ(runner->Ani()->NormalizedTime(1), tuck);
    EXPECT_EQ(runner->Ani()->CurrentState(1), "speedUp");
    EXPECT_EQ(runner->songClock.Time(), heldAt);
    rt.Frame(kFrame);
  }

  double stoppedAt = 0;
  while (runner->songClock.Time() < 32.0 && stoppedAt == 0) {
    rt.Frame(kFrame);
    if (runner->Ani()->CurrentState(1) != "speedUp") stoppedAt = runner->songClock.Time();
  }
  EXPECT_NEAR(stoppedAt, 31.3, 1.5 * kFrame);
  EXPECT_EQ(runner->Ani()->CurrentState(1), "speedUp2");
}

// The pause's text stands over the in-game screen while the run waits for its tap; a run
// started anew before the pause's next frame (the same level again, straight from a held run)
// is not the held one: it runs, and nothing is shown over it.
TEST(RunPause, ItsTextStandsOverTheGameScreenAndANewRunIsNotTheHeldOne) {
  testing_support::ShippedGame game;
  ASSERT_EQ(game.Load(), "");
  engine::Runtime& rt = game.Runtime();
  DebugSetting::ins()->IsOpenDebug = true;
  DebugSetting::ins()->IsInvincible = true;
  rt.Frame(kFrame);
  GameManager::ins()->GameStart();
  auto* runner = dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());
  ASSERT_NE(runner, nullptr);
  Frames(rt, 120);
  rt.Focus(false);
  rt.Frame(kFrame);
  rt.Focus(true);
  rt.Frame(kFrame);
  ASSERT_EQ(RunPause::ins()->CurrentPhase(), RunPause::Phase::Waiting);
  GameUI* screen = UIManager::ins()->GetUI<GameUI>();
  ASSERT_NE(screen->PauseDim, nullptr) << "the pause is the in-game screen's";
  ASSERT_NE(screen->PauseText, nullptr);
  engine::Node* text = screen->PauseDim->GetNode();
  EXPECT_EQ(screen->PauseText->text, "Paused");
  EXPECT_TRUE(text->ShownSelf());

  GameManager::ins()->GameAgain();
  GameManager::ins()->GameStart();
  Frames(rt, 60);
  EXPECT_EQ(RunPause::ins()->CurrentPhase(), RunPause::Phase::Running);
  EXPECT_EQ(RunPause::ins()->Shown(), "");
  EXPECT_FALSE(text->ShownSelf());
  EXPECT_GT(runner->songClock.Time(), 0.5) << "the new run is not held";
}

// The pause's own buttons: the one on the in-game screen holds the run and shows the menu;
// from the menu, Restart starts the level again from its beginning and Songs leaves the run
// for the song list, the held song stopped either way (its heard position starts again).
TEST(RunPause, ThePauseButtonHoldsTheRunAndTheMenuRestartsItOrLeavesItForTheSongList) {
  struct MenuCase {
    const char* button;
    bool running;  // a run under way after it
    bool songList;
  };
  const MenuCase cases[] = {{"Restart", true, false}, {"Songs", false, true}};
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.button);
    testing_support::ShippedGame game;
    ASSERT_EQ(game.Load(), "");
    engine::Runtime& rt = game.Runtime();
    DebugSetting::ins()->IsOpenDebug = true;
    DebugSetting::ins()->IsInvincible = true;
    rt.Frame(kFrame);
    GameManager::ins()->GameStart();
    auto* runner = dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());
    ASSERT_NE(runner, nullptr);
    GameUI* screen = UIManager::ins()->GetUI<GameUI>();
    ASSERT_NE(screen->PauseButton, nullptr);
    ASSERT_NE(screen->Restart, nullptr);
    ASSERT_NE(screen->Songs, nullptr);
    Frames(rt, 180);
    EXPECT_TRUE(screen->PauseButton->GetNode()->ShownInHierarchy()) << "the pause button during a run";
    EXPECT_FALSE(screen->PauseDim->GetNode()->ShownInHierarchy());

    screen->PauseButton->Click();
    Frames(rt, 30);
    const double held = runner->songClock.Time();
    EXPECT_EQ(RunPause::ins()->CurrentPhase(), RunPause::Phase::Waiting);
    EXPECT_GT(held, 2.5);
    EXPECT_TRUE(screen->Restart->GetNode()->ShownInHierarchy());
    EXPECT_FALSE(screen->PauseButton->GetNode()->ShownInHierarchy()) << "no pause button over the pause";

    (std::string(c.button) == "Restart" ? screen->Restart : screen->Songs)->Click();
    Frames(rt, 60);
    EXPECT_EQ(RunPause::ins()->CurrentPhase(), RunPause::Phase::Running);
    EXPECT_EQ(runner->MoveType == CharacterMoveType::Move, c.running);
    if (c.running) {
      EXPECT_LT(runner->songClock.Time(), 1.5) << "a new run from the level's start";
    }
    EXPECT_LT(MusicManager::ins()->Song().heard, 1.5) << "the held song goes on no more";
    EXPECT_FALSE(screen->PauseDim->GetNode()->ShownInHierarchy());
    EXPECT_EQ(UIManager::ins()->GetUI<GameMusicUI>()->GetNode()->ShownInHierarchy(), c.songList);
    EXPECT_EQ(screen->GetNode()->ShownInHierarchy(), c.running);
  }
}
