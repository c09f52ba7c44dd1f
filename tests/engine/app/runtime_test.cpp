// The runtime's frame order and the headless loop's scripted input and events.
#include <algorithm>   // counting frames
#include <filesystem>  // a data folder per test
#include <string>      // recorded order
#include <vector>      // recorded order
#include <unistd.h>    // getpid

#include <gtest/gtest.h>  // tests

#include "engine/anim/anim_controller.h"  // the animation stage
#include "engine/app/headless_loop.h"  // under test
#include "engine/app/runtime.h"        // under test
#include "engine/core/errors.h"        // script errors
#include "engine/core/log.h"           // save failures
#include "engine/prefs/pref_store.h"   // saved at the safe point
#include "engine/prefs/save_backoff.h" // the retry waits
#include "engine/support/process_limits.h"  // a write that stops part-way
#include "engine/tween/tweens.h"       // the tween stage

namespace {
// Each test builds a runtime, steps it either directly with Frame or through RunHeadless, and
// compares what small recording behaviours and systems noted with an exact list or position.
// Behaviours and stage probes both append to this one list, so their relative order within a frame
// can be read back; a test that uses it has to clear it first. Preferences go to a folder named
// after the process id, which the runtime tests share and remove when they finish. Script parsing,
// the save back-off and the module name are checked without a runtime.
std::vector<std::string> order;

// Keeps two records: the shared list gets an entry for each OnFrame call, while its own list gets
// one only when something happens. A press reported for two frames would therefore show up as a
// second "down" entry.
class Probe : public engine::Behaviour {
public:
  std::vector<std::string> seen;

protected:
  void OnFrame() override {
    auto& in = engine::Runtime::Current().GetInput();
    order.push_back("frame");
    // Only x goes into the entry, cut to a whole number, so the script line "2 down 540 960" is
    // recorded as "down@540".
    if (in.PointerPressedThisFrame()) seen.push_back("down@" + std::to_string(int(in.PointerPosition().x)));
    if (in.PointerReleasedThisFrame()) seen.push_back("up");
    if (in.KeyPressedThisFrame('1')) seen.push_back("key1");
  }
  void OnPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
  void OnFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
  void OnQuit() override { seen.push_back("quit"); }
};

// Appends its name whenever its stage is stepped, which makes the position of that stage visible
// next to the "frame" entries of Probe.
struct StageProbe : engine::FrameSystem {
  explicit StageProbe(std::string n) : name(std::move(n)) {}
  void Step(engine::Runtime&, float) override { order.push_back(name); }
  std::string name;
};

// The process id keeps test processes running side by side out of each other's folder. Clearing
// the folder first matters because some tests check whether the preferences file exists, and a
// leftover from an earlier run would answer for them.
engine::RuntimeConfig TempConfig() {
  engine::RuntimeConfig c;
  c.paths.persistentData = std::filesystem::temp_directory_path() / ("beatskate-rt-" + std::to_string(::getpid()));
  std::filesystem::remove_all(c.paths.persistentData);
  return c;
}

TEST(Runtime, ScriptedInputAndEventsReachBehavioursInFrameOrder) {
  order.clear();
  auto config = TempConfig();
  {
    engine::Runtime rt(config);
    Probe* probe = rt.GetScene().CreateNode("probe")->AddBehaviour<Probe>();
    StageProbe audio("audio"), tweens("tweens"), tasks("tasks");
    rt.AddSystem(engine::FrameStage::Audio, &audio);
    rt.AddSystem(engine::FrameStage::Tweens, &tweens);
    rt.AddSystem(engine::FrameStage::Tasks, &tasks);
    engine::HeadlessOptions options;
    options.maxFrames = 10;
    options.script = engine::ParseInputScript(
        "# a tap, a key and the app going to the background\n"
        "2 down 540 960\n"
        "3 up\n"
        "4 key 1\n"
        "5 pause\n"
        "6 resume\n"
        "7 blur\n");
    rt.Prefs().SetString("k", "v");
    auto result = engine::RunHeadless(rt, options);
    EXPECT_EQ(result.frames, 10);
    EXPECT_NEAR(result.seconds, 10.0 / 60.0, 1e-6);  // frames are float seconds
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"down@540", "up", "key1", "pause", "resume", "blur", "quit"}));
    EXPECT_EQ((std::vector<std::string>(order.begin(), order.begin() + 4)),
              (std::vector<std::string>{"frame", "tasks", "tweens", "audio"}));
    EXPECT_TRUE(std::filesystem::exists(rt.Prefs().File()));  // dirty preferences saved at the safe point
  }
  std::filesystem::remove_all(config.paths.persistentData);
}

// A task of one runtime's frame runs a second runtime through frames of its own (the trial run
// of an imported song, inside a frame of the player's game): the second is current while it
// lives, the first again afterwards, and the first's frame goes on with its later stages.
struct SecondRuntimeTask : engine::FrameSystem {
  struct Noted {
    int value = 0;
  };
  void Step(engine::Runtime& outer, float) override {
    engine::RuntimeConfig c = TempConfig();
    c.paths.persistentData += "-second";
    {
      engine::Runtime inner(c);
      inner.Slots().Get<Noted>().value = 2;
      Probe* probe = inner.GetScene().CreateNode("probe")->AddBehaviour<Probe>();
      inner.Frame(1.0f / 60.0f);
      inner.Frame(1.0f / 60.0f);
      innerFrames = static_cast<int>(std::count(order.begin(), order.end(), "frame"));
      seenInside = &engine::Runtime::Current() == &inner && probe->seen.empty();
    }
    std::filesystem::remove_all(c.paths.persistentData);
    currentAfter = &engine::Runtime::Current() == &outer;
  }
  int innerFrames = 0;
  bool seenInside = false, currentAfter = false;
};

TEST(Runtime, ATaskMayRunASecondRuntimeThroughFramesOfItsOwn) {
  order.clear();
  auto config = TempConfig();
  {
    engine::Runtime rt(config);
    rt.Slots().Get<SecondRuntimeTask::Noted>().value = 1;
    SecondRuntimeTask task;
    StageProbe tweens("tweens");
    rt.AddSystem(engine::FrameStage::Tasks, &task);
    rt.AddSystem(engine::FrameStage::Tweens, &tweens);
    rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(task.innerFrames, 2) << "the second runtime's behaviours ran its two frames";
    EXPECT_TRUE(task.seenInside) << "the second runtime is current while it lives";
    EXPECT_TRUE(task.currentAfter) << "the first is current again when it ends";
    EXPECT_EQ(order.back(), "tweens") << "the first runtime's frame went on after the task";
    EXPECT_EQ(rt.Slots().Get<SecondRuntimeTask::Noted>().value, 1);
  }
  std::filesystem::remove_all(config.paths.persistentData);
}

// Starts, on its first every-frame call, a tween of its node's x and y and a sway that keys x.
class GlideAndSway : public engine::Behaviour {
protected:
  void OnFrame() override {
    // Play runs every frame and puts the state back at 0.5 of its length, so the clip gives the
    // same x each time. The tween is started once only, because a new one each frame would begin
    // again from the current position.
    auto* ani = GetNode()->GetBehaviour<engine::AnimController>();
    ani->Play("sway", 0, 0.5f);
    if (started_) return;
    started_ = true;
    GetScene().System<engine::Tweens>().Move(*GetNode(), {10.0f, 4.0f, 0.0f}, 1.0f)->SetEase(engine::Ease::Linear);
  }

private:
  bool started_ = false;
};

// Copies the node's position when its stage runs, so it sees what the earlier stages of that frame
// left behind. It holds a reference, so the node has to outlive the stepping.
struct PoseProbe : engine::FrameSystem {
  explicit PoseProbe(engine::Node& n) : node(n) {}
  void Step(engine::Runtime&, float) override { seen.push_back(node.LocalPosition()); }
  engine::Node& node;
  std::vector<glm::vec3> seen;
};

TEST(Runtime, TweensThenAnimationThenContacts) {
  auto config = TempConfig();
  engine::Runtime rt(config);
  engine::Node* body = rt.GetScene().CreateNode("Body");
  engine::ClipTrack sway;
  sway.channel = engine::AnimChannel::Position;
  // A straight line for x from -1 to 1 with slope 2, so at the middle of the clip x is -1 + 2 *
  // 0.5 = 0.
  sway.keys[0] = {{0.0f, -1.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 2.0f, 2.0f}};
  std::vector<engine::AnimLayer> layers(1);
  engine::AnimState state;
  state.name = "sway";
  state.clip = std::make_shared<engine::AnimClip>(1.0f, std::vector<engine::ClipTrack>{sway});
  layers[0].states.push_back(state);
  body->AddBehaviour<engine::AnimController>()->SetController(std::make_shared<engine::AnimControllerAsset>(layers));
  body->AddBehaviour<GlideAndSway>();
  PoseProbe contacts(*body);
  rt.AddSystem(engine::FrameStage::Contacts, &contacts);
  for (int i = 0; i < 3; ++i) rt.Frame(0.25f);
  // The tween moved y (0, then 1, then 2); the animation, after it, keyed x at the sway's middle.
  ASSERT_EQ(contacts.seen.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // The tween alone would bring x to 2.5 and 5 in the second and third frames (10 units per
    // second, 0.25 seconds a frame). Reading 0 shows that the clip wrote x after it.
    EXPECT_FLOAT_EQ(contacts.seen[i].x, 0.0f) << i;
    EXPECT_FLOAT_EQ(contacts.seen[i].y, static_cast<float>(i)) << i;
  }
  std::filesystem::remove_all(config.paths.persistentData);
}

TEST(Runtime, AHeldSceneLeavesItsTweensAndClipsWhereTheyStand) {
  auto config = TempConfig();
  engine::Runtime rt(config);
  engine::Node* body = rt.GetScene().CreateNode("Body");
  engine::ClipTrack rise;  // y from 0 to 1 over the clip's second
  rise.channel = engine::AnimChannel::Position;
  // Only y has keys, so the clip leaves x to the tween and each can be checked on its own axis.
  rise.keys[1] = {{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
  std::vector<engine::AnimLayer> layers(1);
  engine::AnimState state;
  state.name = "rise";
  state.clip = std::make_shared<engine::AnimClip>(1.0f, std::vector<engine::ClipTrack>{rise});
  layers[0].states.push_back(state);
  auto* ani = body->AddBehaviour<engine::AnimController>();
  ani->SetController(std::make_shared<engine::AnimControllerAsset>(layers));
  ani->Play("rise", 0);
  rt.GetScene().System<engine::Tweens>().Move(*body, {8.0f, 0.0f, 0.0f}, 1.0f)->SetEase(engine::Ease::Linear);
  for (int i = 0; i < 3; ++i) rt.Frame(0.25f);  // both read their start in the first frame
  const glm::vec3 halfway = body->LocalPosition();
  EXPECT_NEAR(halfway.x, 4.0f, 1e-4f);
  EXPECT_NEAR(halfway.y, 0.5f, 1e-4f);
  rt.GetScene().SetHeld(true);
  // Eight frames are two seconds, well past the half second that both the tween and the clip have
  // left, so either one running on would change the pose.
  for (int i = 0; i < 8; ++i) rt.Frame(0.25f);
  EXPECT_EQ(body->LocalPosition(), halfway);
  EXPECT_NEAR(ani->NormalizedTime(0), 0.5f, 1e-4f);
  rt.GetScene().SetHeld(false);
  rt.Frame(0.25f);
  // One frame after the release adds 0.25 of the way, 8 * 0.75 = 6, so the two held seconds are
  // not caught up.
  EXPECT_NEAR(body->LocalPosition().x, 6.0f, 1e-4f);
  EXPECT_NEAR(body->LocalPosition().y, 0.75f, 1e-4f);
  std::filesystem::remove_all(config.paths.persistentData);
}

TEST(Runtime, HeadlessLoopStopsOnTimeConditionOrScriptedQuit) {
  auto config = TempConfig();
  engine::Runtime rt(config);
  engine::HeadlessOptions byTime;
  byTime.maxSeconds = 0.5;
  // Half a second at 60 frames per second is 30 frames.
  EXPECT_EQ(engine::RunHeadless(rt, byTime).frames, 30);
  engine::HeadlessOptions byScript;
  byScript.script = engine::ParseInputScript("4 quit");
  auto quit = engine::RunHeadless(rt, byScript);
  EXPECT_TRUE(quit.quitByScript);
  // A quit on frame 4 ends the run before that frame, leaving 3. The 30 frames of the previous run
  // do not count: script frames are numbered from the start of their own run.
  EXPECT_EQ(quit.frames, 3);
  engine::HeadlessOptions byCondition;
  int n = 0;
  // Seven frames for a condition true on its seventh call means that it is asked once per frame,
  // after the frame has run.
  byCondition.stopWhen = [&] { return ++n == 7; };
  EXPECT_EQ(engine::RunHeadless(rt, byCondition).frames, 7);
  std::filesystem::remove_all(config.paths.persistentData);
}

TEST(Runtime, BadScriptLinesNameTheLine) {
  for (const char* bad : {"x down 1 2", "3", "3 down 1", "3 jump", "3 key nokey"}) {
    try {
      // A valid first line is put in front, so the error has to carry the number of the bad line
      // and not just 1.
      engine::ParseInputScript(std::string("1 up\n") + bad);
      ADD_FAILURE() << bad;
    } catch (const engine::FormatError& e) {
      EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
  }
}

// A failing save is not retried every frame: the next try waits for the back-off, except on
// pause (and focus loss and quit), which save at once.
TEST(Runtime, AFailingSaveWaitsBeforeTryingAgainAndPauseSavesAtOnce) {
  auto config = TempConfig();
  {
    engine::LogCapture log;
    engine::Runtime rt(config);
    // 20000 characters cannot fit under the 4096-byte limit set below, so the save is certain to
    // fail part-way.
    rt.Prefs().SetString("big", std::string(20000, 'x'));
    {
      testlimits::FileSizeLimit limit(4096);
      for (int i = 0; i < 30; ++i) rt.Frame(1.0f / 60);
    }
    EXPECT_EQ(log.Errors().size(), 1u);
    // The limit is gone, but the wait after the failure is not over before one second.
    for (int i = 0; i < 28; ++i) rt.Frame(1.0f / 60);
    // 30 and 28 frames make 58/60, about 0.97 seconds, so even a failure in the very first frame
    // is still inside its one-second wait.
    EXPECT_FALSE(std::filesystem::exists(rt.Prefs().File()));
    EXPECT_TRUE(rt.Prefs().IsDirty());
    rt.Pause(true);
    EXPECT_TRUE(std::filesystem::exists(rt.Prefs().File()));
    EXPECT_FALSE(rt.Prefs().IsDirty());
  }
  std::filesystem::remove_all(config.paths.persistentData);
}

TEST(SaveBackoff, WaitsOneSecondThenDoublesUpToAMinuteAndASuccessEndsIt) {
  engine::SaveBackoff backoff;
  EXPECT_TRUE(backoff.Due(0.0));
  // After 32 the doubled wait would be 64, so it is held at 60 and stays there on further
  // failures.
  const double waits[] = {1, 2, 4, 8, 16, 32, 60, 60};
  double now = 10.0;
  for (double wait : waits) {
    backoff.Failed(now);
    EXPECT_EQ(backoff.Wait(), wait);
    EXPECT_FALSE(backoff.Due(now + wait - 0.01));
    EXPECT_TRUE(backoff.Due(now + wait));
    // Moves to the moment the retry falls due, so the next failure is counted from there.
    now += wait;
  }
  backoff.Succeeded();
  EXPECT_TRUE(backoff.Due(now));
  backoff.Failed(now);
  // Without the success in between, this wait would have been 60 again.
  EXPECT_EQ(backoff.Wait(), 1.0);
}

TEST(AppInfo, ModuleNameCarriesTheVersionAsFourNumbers) {
  engine::AppInfo info;
  info.version = "1.02";
  // The parts are read as numbers, so "02" becomes 2, and parts that are not given are filled with
  // 0.
  EXPECT_EQ(info.ModuleFullName(), "Beatskate, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null");
  info.version = "2.10.3";
  EXPECT_EQ(info.ModuleFullName(), "Beatskate, Version=2.10.3.0, Culture=neutral, PublicKeyToken=null");
}

}  // namespace
