// Keys and a game pad as the player's devices: what each key and button gives as actions
// (steering at the levels' rate, a stick's aim outside its dead zone, confirm, start, pause,
// back); runs steered through the headless script by held keys, the d-pad and the stick; the
// start screen started, the run paused and resumed by a key or a button, the end screens'
// buttons pressed and the song list closed; A left to the image states while image components
// are placed.
#include <gtest/gtest.h>

#include <memory>  // sprites
#include <string>  // scripts

#include "engine/app/headless_loop.h"
#include "engine/app/runtime.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/image_widget.h"
#include "game/autoplay/level_run.h"
#include "game/flow/game_manager.h"
#include "game/framework/imagestate/image_component.h"
#include "game/input/input_actions.h"
#include "game/input/pad_actions.h"
#include "game/input/steering.h"
#include "game/runner/normal_character.h"
#include "game/runner/player_manager.h"
#include "game/runner/run_pause.h"
#include "game/support/game_runtime.h"
#include "game/support/shipped_game.h"
#include "game/framework/savedata/game_data.h"
#include "game/ui/game_fail_ui.h"
#include "game/ui/game_music_ui.h"
#include "game/ui/game_win_ui.h"
#include "game/ui/start_ui.h"
#include "game/ui/ui_manager.h"

namespace keys_and_pads_test {

// What a key fed alone gives.
struct KeyCase {
  const char* name;
  int key;
  // The sign gives the side, positive to the right. A rate of 0 also means that no steering may be
  // held at all, because held is compared with rate != 0.
  float rate;
  // Each flag stands for two actions: confirm is checked against confirm and start, pause against
  // pause and back. A key that gave one of a pair without the other would fail.
  bool confirm, pause;
};

TEST(KeysAndPads, EachKeyGivesItsActions) {
  const float r = Steering::LaidRate;
  const KeyCase cases[] = {
      {"right arrow", engine::KeyRight, r, false, false},
      {"D", 'D', r, false, false},
      {"left arrow", engine::KeyLeft, -r, false, false},
      {"A", 'A', -r, false, false},
      {"Enter", engine::KeyEnter, 0, true, false},
      {"Space", ' ', 0, true, false},
      {"Escape", engine::KeyEscape, 0, false, true},
      {"P", 'P', 0, false, true},
      {"W steers nothing", 'W', 0, false, false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh runtime for each key, so a key left down by one case cannot steer or press in the
    // next.
    testing_support::GameRuntime game;
    engine::Runtime& rt = game.Runtime();
    rt.GetInput().SetKey(c.key, true);
    InputActions a = ReadActions(rt);
    EXPECT_EQ(a.steer.held, c.rate != 0);
    EXPECT_EQ(a.steer.rate, c.rate);
    EXPECT_EQ(a.steer.sway, 0.0f) << "keys drag nothing";
    EXPECT_FALSE(a.steer.aimed);
    EXPECT_EQ(a.confirm.given, c.confirm);
    EXPECT_EQ(a.start.given, c.confirm);
    EXPECT_EQ(a.pause.given, c.pause);
    EXPECT_EQ(a.back.given, c.pause);
    // The key is not let go before this frame. That separates the two kinds of action: steering
    // follows the held key, while confirm, start, pause and back belong to the frame of the press
    // alone.
    rt.Frame(1.0f / 60.0f);
    a = ReadActions(rt);
    EXPECT_EQ(a.steer.rate, c.rate) << "steering goes on while the key is held";
    EXPECT_FALSE(a.confirm.given || a.start.given || a.pause.given || a.back.given) << "a held key presses once";
  }
}

// The arrows and the d-pad step through a screen's controls once per press, not while held;
// nothing else does.
TEST(KeysAndPads, TheArrowsAndTheDpadStepAScreensControlsOncePerPress) {
  struct Case {
    const char* name;
    // -1 in either field means that device is not used in the case.
    int key, button;
    // Expected steps: across is +1 to the right and -1 to the left, down is +1 downwards and -1
    // upwards.
    int across, down;
  };
  const Case cases[] = {
      {"right arrow", engine::KeyRight, -1, 1, 0},   {"left arrow", engine::KeyLeft, -1, -1, 0},
      {"up arrow", engine::KeyUp, -1, 0, -1},        {"down arrow", engine::KeyDown, -1, 0, 1},
      {"d-pad right", -1, engine::PadDpadRight, 1, 0}, {"d-pad left", -1, engine::PadDpadLeft, -1, 0},
      {"d-pad up", -1, engine::PadDpadUp, 0, -1},     {"d-pad down", -1, engine::PadDpadDown, 0, 1},
      {"D steers but steps nothing", 'D', -1, 0, 0},  {"Enter", engine::KeyEnter, -1, 0, 0},
      {"south", -1, engine::PadSouth, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::GameRuntime game;
    engine::Runtime& rt = game.Runtime();
    if (c.key >= 0) rt.GetInput().SetKey(c.key, true);
    if (c.button >= 0) rt.GetInput().SetPadButton(static_cast<engine::PadButton>(c.button), true);
    InputActions a = ReadActions(rt);
    EXPECT_EQ(a.menu.across, c.across);
    EXPECT_EQ(a.menu.down, c.down);
    rt.Frame(1.0f / 60.0f);
    a = ReadActions(rt);
    EXPECT_EQ(a.menu.across, 0) << "held: no second step";
    EXPECT_EQ(a.menu.down, 0) << "held: no second step";
  }
}

// Opposite sides cancel to no steering at all, so held is checked and not just a rate of 0. The
// first pair mixes an arrow with a letter, which shows that the sides are weighed across different
// keys.
TEST(KeysAndPads, BothSidesHeldSteerNeither) {
  testing_support::GameRuntime game;
  engine::Runtime& rt = game.Runtime();
  rt.GetInput().SetKey(engine::KeyLeft, true);
  rt.GetInput().SetKey('D', true);
  EXPECT_FALSE(ReadActions(rt).steer.held);
  // The two keys are still down here, so the pad's pair is added to them: two inputs for each
  // side.
  rt.GetInput().SetPadButton(engine::PadDpadLeft, true);
  rt.GetInput().SetPadButton(engine::PadDpadRight, true);
  EXPECT_FALSE(ReadActions(rt).steer.held);
}

// What a pad fed alone gives.
struct PadCase {
  const char* name;
  float stickX;
  int button;  // -1: none
  bool aimed;
  // The aimed position across the track, 0 at the left edge and 1 at the right: 0.5 + 0.5 *
  // stickX, so a stick at -0.5 aims at 0.5 - 0.25 = 0.25.
  float target;
  float rate;
  bool confirm, pause;
};

TEST(KeysAndPads, ThePadsStickAimsOutsideItsDeadZoneAndItsButtonsPress) {
  // The dead zone is taken from PadActions, so the cases lie 0.01 to either side of it even if its
  // size is changed.
  const float r = Steering::LaidRate, dz = PadActions::DeadZone;
  const PadCase cases[] = {
      {"stick full right", 1.0f, -1, true, 1.0f, 0, false, false},
      {"stick full left", -1.0f, -1, true, 0.0f, 0, false, false},
      {"stick half left", -0.5f, -1, true, 0.25f, 0, false, false},
      {"stick just outside the dead zone", dz + 0.01f, -1, true, 0.5f + 0.5f * (dz + 0.01f), 0, false, false},
      {"stick inside the dead zone", dz - 0.01f, -1, false, 0, 0, false, false},
      {"stick inside the dead zone, left", -(dz - 0.01f), -1, false, 0, 0, false, false},
      {"d-pad right", 0, engine::PadDpadRight, false, 0, r, false, false},
      {"d-pad left", 0, engine::PadDpadLeft, false, 0, -r, false, false},
      {"d-pad up", 0, engine::PadDpadUp, false, 0, 0, false, false},
      {"south", 0, engine::PadSouth, false, 0, 0, true, false},
      {"start", 0, engine::PadStart, false, 0, 0, false, true},
  };
  for (const PadCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::GameRuntime game;
    engine::Runtime& rt = game.Runtime();
    rt.GetInput().SetPadStick({c.stickX, 0.9f});  // the stick's y steers nothing
    if (c.button >= 0) rt.GetInput().SetPadButton(static_cast<engine::PadButton>(c.button), true);
    const InputActions a = ReadActions(rt);
    EXPECT_EQ(a.steer.aimed, c.aimed);
    // A target of 0 is a real aim, the left edge, so only the aimed flag tells it from no aim.
    // Rows without an aim leave the target unchecked.
    if (c.aimed) {
      EXPECT_FLOAT_EQ(a.steer.target, c.target);
    }
    EXPECT_EQ(a.steer.rate, c.rate);
    // An aim counts as held steering although its rate is 0; code that looked at the rate alone
    // would miss the stick.
    EXPECT_EQ(a.steer.held, c.aimed || c.rate != 0);
    EXPECT_EQ(a.confirm.given, c.confirm);
    EXPECT_EQ(a.start.given, c.confirm);
    EXPECT_EQ(a.pause.given, c.pause);
    EXPECT_FALSE(a.back.given) << "no pad button goes back";
  }
}

// SwayChange returns a change, not a position. It is the rate times dt towards the target, cut
// short at the distance left, so a long frame cannot carry the runner past the aim.
TEST(KeysAndPads, AnAimedStickReachesItsTargetAtTheLevelsRateAndStopsThere) {
  struct Case {
    float from, target, dt, after;
  };
  const float r = Steering::LaidRate;
  // The first two rows move by a full step of r * 0.05 and do not arrive. The others must end
  // exactly on the target: from 0.3 to 0.2 with a whole second to spend, the change is -0.1 and
  // not -r.
  for (const Case c : {Case{0.5f, 1.0f, 0.05f, 0.5f + r * 0.05f}, Case{0.5f, 0.0f, 0.05f, 0.5f - r * 0.05f},
                       Case{0.9f, 1.0f, 0.05f, 1.0f}, Case{0.25f, 0.25f, 0.05f, 0.25f}, Case{0.3f, 0.2f, 1.0f, 0.2f}}) {
    SteerAction steer;
    steer.held = steer.aimed = true;
    steer.target = c.target;
    EXPECT_NEAR(c.from + SwayChange(steer, c.dt, c.from), c.after, 1e-6f) << c.from << " to " << c.target;
  }
}

// The shipped level 1 played by a script alone (frames count from the start control's press),
// steering from frame 10 on; invincible, so that only the steering decides the sway.
float SwayAfter(const std::string& script) {
  testing_support::ShippedGame game;
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so do not
  // compile in a function that returns a float.
  EXPECT_EQ(game.Load(), "");
  game.Session().SetDebug(true, 1, true);
  LevelRunOptions options;
  options.level = 1;
  // The quit line is joined straight onto the script, so a script must be empty or end with a
  // newline, or its last command and the quit would run together.
  options.script = engine::ParseInputScript(script + "100 quit\n");
  const LevelRunReport r = PlayLevel(game.Runtime(), options);
  // Any other result means the run ended some other way than by the script, and the sway would
  // then not be the one the case describes.
  EXPECT_EQ(r.result, "quit") << FormatReport(r);
  return r.sway;
}

TEST(KeysAndPads, HeldKeysTheDpadAndTheStickSteerARunThroughTheHeadlessScript) {
  const float start = SwayAfter("");  // the run starts at the left edge
  const float tenth = Steering::LaidRate * 0.1f;  // six frames at 60 Hz
  struct Case {
    const char* name;
    const char* script;
    float sway;
  };
  // Expected sways come from frame counts. D from 10 to 22 is 12 frames right, A from 30 to 36 is
  // 6 frames left, which leaves 6 frames, one tenth. The stick half left moves the runner right,
  // from the left edge to 0.25, because a stick names a position and not a direction. In the dead
  // zone 0.2 must not aim, or the sway would end at 0.5 + 0.5 * 0.2 = 0.6.
  const Case cases[] = {
      {"key right held for half a second: the right edge", "10 key right\n40 keyup right\n", 1.0f},
      {"then key left held for a second: the left edge", "10 key right\n40 keyup right\n41 key left\n101 keyup left\n", 0.0f},
      {"key right for a tenth, let go: stays there", "10 key right\n16 keyup right\n", start + tenth},
      {"D for a tenth", "10 key d\n16 keyup d\n", start + tenth},
      {"D for two tenths, then A for a tenth", "10 key d\n22 keyup d\n30 key a\n36 keyup a\n", start + tenth},
      {"the d-pad right for a tenth", "10 button right\n16 buttonup right\n", start + tenth},
      {"the stick full right", "10 stick 1 0\n", 1.0f},
      {"the stick half left, then let go", "10 stick -0.5 0\n70 stick 0 0\n", 0.25f},
      {"the stick resting in its dead zone", "10 key right\n16 keyup right\n20 stick 0.2 0.1\n", start + tenth},
      {"the stick full left after a key", "10 key right\n16 keyup right\n20 stick -1 0\n", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(SwayAfter(c.script), c.sway, 1e-4f);
  }
}

// The shipped game loaded, its start screen shown.
struct StartScreen {
  testing_support::ShippedGame game;
  StartScreen() {
    EXPECT_EQ(game.Load(), "");
    game.Session().SetDebug(true, 1, true);
    Frame();
  }
  void Frame() { game.Runtime().Frame(1.0f / 60.0f); }
  engine::Input& In() { return game.Runtime().GetInput(); }
  // False as well when the current character is missing or is not a NormalCharacter. It does not
  // tell whether the run is paused; the tests ask RunPause for that.
  bool Running() {
    auto* runner = dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());
    return runner && runner->MoveType == CharacterMoveType::Move;
  }
  // A key or a pad button pressed and let go before the next frame.
  void Press(int key, int button) {
    // Down and up both come before the frame, so the game has to act on the recorded press and
    // cannot rely on finding the key still down. The comma keeps both calls under the one if.
    if (key >= 0) In().SetKey(key, true), In().SetKey(key, false);
    if (button >= 0) In().SetPadButton(static_cast<engine::PadButton>(button), true),
                     In().SetPadButton(static_cast<engine::PadButton>(button), false);
    Frame();
  }
};

// Each of the three starting controls is paired with each of the three pausing ones, nine runs in
// all, and the control that started the run also has to resume it.
TEST(KeysAndPads, EnterSpaceOrTheSouthButtonStartTheRunAndEscapePOrStartPauseItTillAConfirm) {
  struct Control {
    const char* name;
    int key, button;
  };
  const Control starts[] = {{"Enter", engine::KeyEnter, -1}, {"Space", ' ', -1}, {"south", -1, engine::PadSouth}};
  const Control pauses[] = {{"Escape", engine::KeyEscape, -1}, {"P", 'P', -1}, {"start", -1, engine::PadStart}};
  for (const Control& go : starts)
    for (const Control& hold : pauses) {
      SCOPED_TRACE(std::string(go.name) + " and " + hold.name);
      StartScreen s;
      // Both inputs arrive in one frame. The d-pad's up is a menu step, so this also shows that
      // stepping does not press the start control.
      s.Press('W', engine::PadDpadUp);
      EXPECT_FALSE(s.Running()) << "another key or button starts nothing";
      s.Press(go.key, go.button);
      for (int i = 0; i < 60; ++i) s.Frame();
      ASSERT_TRUE(s.Running());
      // Checked before the pause is pressed, so that the Waiting phase below can only come from
      // that press.
      EXPECT_EQ(RunPause::ins()->CurrentPhase(), RunPause::Phase::Running);
      s.Press(hold.key, hold.button);
      EXPECT_EQ(RunPause::ins()->CurrentPhase(), RunPause::Phase::Waiting);
      s.Press(go.key, go.button);
      EXPECT_EQ(RunPause::ins()->CurrentPhase(), RunPause::Phase::CountIn) << "the confirm resumes";
    }
}

// A null screen counts as not shown. A check that a screen is gone would therefore also pass for
// one that never existed, which is why the tests first assert that it is shown.
bool Shown(const UIBase* ui) { return ui && ui->GetNode()->ShownSelf(); }

TEST(KeysAndPads, TheEndScreensButtonsArePressedByTheConfirmingKeysAndTheSongListClosedByBack) {
  struct Case {
    const char* name;
    int key, button;
    bool win;  // else the fail screen
  };
  for (const Case c : {Case{"Enter on the win screen", engine::KeyEnter, -1, true},
                       Case{"south on the win screen", -1, engine::PadSouth, true},
                       Case{"Space on the fail screen", ' ', -1, false}}) {
    SCOPED_TRACE(c.name);
    StartScreen s;
    // Level 2 keeps the outcomes apart: 3 is the next level, 2 the same one, and a fall back to
    // the first level would show as 1.
    GameManager::ins()->SelectLevel(2);
    s.Frame();
    GameManager::ins()->GameStart();
    if (c.win) {
      // The run is not played to its end here, so the runner's win state is set by hand before
      // GameWin is called.
      PlayerManager::ins()->currentCharacter()->MoveType = CharacterMoveType::Win;
      GameManager::ins()->GameWin();
    } else {
      GameManager::ins()->GameFail();
    }
    // Both branches are cast to the base class because the conditional operator needs one common
    // type, and pointers to two sibling classes do not convert to each other.
    UIBase* screen = c.win ? static_cast<UIBase*>(UIManager::ins()->GetUI<GameWinUI>())
                           : static_cast<UIBase*>(UIManager::ins()->GetUI<GameFailUI>());
    for (int i = 0; i < 3; ++i) s.Frame();
    ASSERT_TRUE(Shown(screen));
    s.In().SetPointer(true, {20.0f, 20.0f});  // a tap beside the button presses nothing
    s.Frame();
    s.In().SetPointer(false, {20.0f, 20.0f});
    // This call also runs the frame in which the pointer's release is seen, so the tap's end, the
    // pause key and the pad's start button all reach the screen together.
    s.Press('P', engine::PadStart);
    EXPECT_TRUE(Shown(screen)) << "a tap, a pause or the start button leave the screen";
    s.Press(c.key, c.button);
    EXPECT_FALSE(Shown(screen));
    EXPECT_EQ(GameData::Ins()->Level, c.win ? 3 : 2) << "next after a win, the same level again after a fail";
  }
  StartScreen s;
  UIManager::ins()->GetUI<StartUI>()->SelectLevel();
  s.Frame();
  GameMusicUI* list = UIManager::ins()->GetUI<GameMusicUI>();
  ASSERT_TRUE(Shown(list));
  // Escape gives both pause and back, and back is what closes the list. There is no pad case
  // because no pad button gives back.
  s.Press(engine::KeyEscape, -1);
  EXPECT_FALSE(Shown(list));
  EXPECT_TRUE(Shown(UIManager::ins()->GetUI<StartUI>())) << "back to the start screen";
}

TEST(KeysAndPads, AIsLeftToTheImageStatesWhileImageComponentsArePlaced) {
  testing_support::GameRuntime game;
  engine::Runtime& rt = game.Runtime();
  // A stays down while the image component is placed, so the later check shows that a key already
  // steering stops doing so.
  rt.GetInput().SetKey('A', true);
  EXPECT_EQ(ReadActions(rt).steer.rate, -Steering::LaidRate) << "no image components: A steers";
  engine::Node* node = game.Scene().CreateNode("image");
  // Hidden while it is put together, so the component is created only when the node is shown, with
  // the image and its sprite already in place.
  node->SetShown(false);
  node->AddBehaviour<engine::ImageWidget>()->sprite = std::make_shared<engine::Sprite>();
  node->AddBehaviour<Vantro::ImageState::ImageComponent>();
  node->SetShown(true);
  rt.Frame(1.0f / 60.0f);
  EXPECT_FALSE(ReadActions(rt).steer.held) << "an image component placed: A locks and does not steer";
  // A is let go first, so the rate read next can only come from the arrow.
  rt.GetInput().SetKey('A', false);
  rt.GetInput().SetKey(engine::KeyLeft, true);
  EXPECT_EQ(ReadActions(rt).steer.rate, -Steering::LaidRate) << "the arrow still steers";
  // ImageComponentManager keeps the entry of a destroyed node in its ImageList, so whether A
  // steers must not depend on that list being empty. The frame after Destroy comes before the
  // check.
  game.Scene().Destroy(node);
  rt.Frame(1.0f / 60.0f);
  rt.GetInput().SetKey(engine::KeyLeft, false);
  rt.GetInput().SetKey('A', true);
  EXPECT_EQ(ReadActions(rt).steer.rate, -Steering::LaidRate) << "the component gone: A steers again";
}

}  // namespace keys_and_pads_test
