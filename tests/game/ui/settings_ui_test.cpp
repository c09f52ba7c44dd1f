// The settings screen on the shipped game: opened by the start screen's SETTINGS button, its
// choices kept over a restart and applied in the next session (the song's gain in the mixer,
// the effects' gain, no vibration call, a crash without shake or flash); worked by keys and a
// pad through the headless script (focus, steps, switches, calibration and back); the camera's
// gentler glides under reduced motion.
#include <gtest/gtest.h>

#include <algorithm>  // max
#include <memory>     // the mixer, the counting platform
#include <string>     // scripts

#include <glm/geometric.hpp>  // the shake's size

#include "engine/anim/anim_controller.h"
#include "engine/app/headless_loop.h"
#include "engine/app/runtime.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/headless_mixer.h"
#include "engine/physics/collider.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/audio/music_manager.h"
#include "game/audio/music_setting.h"
#include "game/audio/song_offset.h"
#include "game/data/player_settings.h"
#include "game/flow/game_manager.h"
#include "game/platform/platform_util.h"
#include "game/runner/camera_manager.h"
#include "game/runner/game_setting.h"
#include "game/runner/normal_character.h"
#include "game/runner/player_manager.h"
#include "game/support/shipped_game.h"
#include "game/track/cube_base.h"
#include "game/track/game_object_manager.h"
#include "game/ui/calibration_ui.h"
#include "game/ui/game_fail_ui.h"
#include "game/ui/game_ui.h"
#include "game/ui/settings_ui.h"
#include "game/ui/start_ui.h"
#include "game/ui/ui_manager.h"

namespace settings_ui_test {

constexpr float kFrame = 1.0f / 60.0f;

class CountingPlatform : public PlatformUtil {
public:
  int vibrations = 0;
  void vibrate() override { ++vibrations; }
};

bool Shown(engine::Behaviour* b) { return b && b->GetNode()->ShownSelf(); }

// Clicks the shown button of that node name under the interface; false when there is none.
bool Click(const std::string& name) {
  for (engine::Button* b : UIManager::ins()->GetNode()->GetBehavioursInChildren<engine::Button>())
    if (b->GetNode()->Name() == name && b->GetNode()->ShownInHierarchy()) {
      b->Click();
      return true;
    }
  return false;
}

CubeBase* FirstCube(bool obstacle) {
  GameObjectManager* world = GameObjectManager::ins();
  for (std::size_t i = 0; i < world->CubeList->size(); ++i)
    if ((world->Cube(i)->CubeInfo->type == "dead") == obstacle) return world->Cube(i);
  return nullptr;
}

// The mixer's gain of the playing source holding `clip` (-1: none).
float GainOf(engine::HeadlessMixer& mixer, const std::shared_ptr<engine::AudioClip>& clip) {
  for (engine::AudioSource* s : MusicManager::ins()->_audioSourcesList)
    if (s->clip == clip && s->IsPlaying()) return mixer.Volume(s->Id());
  return -1.0f;
}

// What a session shows of the settings in a run: the song's gain, the gain of a pickup's
// sound, the vibrations of the pickup and the crash, the camera's largest turn in the crash
// and whether the screen flashed.
struct Applied {
  float musicGain = -1, effectsGain = -1;
  int vibrations = 0;
  float shake = 0;
  bool flashed = false;
};

Applied PlayARunToACrash(testing_support::ShippedGame& game, engine::HeadlessMixer& mixer) {
  engine::Runtime& rt = game.Runtime();
  auto counting = std::make_unique<CountingPlatform>();
  CountingPlatform* platform = counting.get();
  PlatformUtil::Use(std::move(counting));
  Applied a;
  GameManager::ins()->GameStart();
  rt.Frame(kFrame);
  a.musicGain = GainOf(mixer, MusicManager::ins()->BGM);
  auto* runner = dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());
  runner->ColliderOther(*FirstCube(false)->GetNode()->GetBehaviour<engine::Collider>());
  for (MusicType kind : {MusicType::Get, MusicType::GetDiamond})
    a.effectsGain = std::max(a.effectsGain, GainOf(mixer, MusicSetting::ins()->GetMusic(kind)));
  engine::Node* camera = CameraManager::ins()->GetNode();
  const glm::vec3 rest = camera->LocalEulerAngles();
  runner->ColliderOther(*FirstCube(true)->GetNode()->GetBehaviour<engine::Collider>());
  GameUI* screen = UIManager::ins()->GetUI<GameUI>();
  GameFailUI* fail = UIManager::ins()->GetUI<GameFailUI>();
  for (int i = 0; i < 120 && !Shown(fail); ++i) {
    rt.Frame(kFrame);
    a.shake = std::max(a.shake, glm::length(camera->LocalEulerAngles() - rest));
    a.flashed = a.flashed || (screen->_ani && screen->_ani->IsInState(1, "Crash"));
  }
  EXPECT_TRUE(Shown(fail)) << "the fail screen comes as ever";
  a.vibrations = platform->vibrations;
  return a;
}

// The choices made by touch on the screen, kept over a restart: the next session plays the
// song and the effects at the chosen gains, vibrates for nothing, and crashes without a shake
// or a flash; untouched, the same run plays at full gain, vibrates, shakes and flashes.
TEST(SettingsUI, ChoicesMadeOnTheScreenAreKeptOverARestartAndApplied) {
  struct Case {
    const char* name;
    bool choose;
    float musicGain, effectsGain;
    int vibrations;
    bool moves;  // shakes and flashes
  };
  for (const Case c : {Case{"untouched", false, 1.0f, 1.0f, 2, true}, Case{"chosen", true, 0.8f, 0.5f, 0, false}}) {
    SCOPED_TRACE(c.name);
    auto mixer = std::make_shared<engine::HeadlessMixer>();
    testing_support::ShippedGame game(mixer);
    ASSERT_EQ(game.Load(), "");
    engine::Runtime& rt = game.Runtime();
    rt.Frame(kFrame);
    StartUI* start = UIManager::ins()->GetUI<StartUI>();
    ASSERT_TRUE(Click("Settings")) << "the start screen has SETTINGS";
    SettingsUI* screen = rt.GetScene().FindBehaviour<SettingsUI>();
    ASSERT_TRUE(Shown(screen));
    EXPECT_FALSE(Shown(start));
    if (c.choose) {
      for (const char* button : {"MusicDown", "MusicDown", "EffectsDown", "EffectsDown", "EffectsDown", "EffectsDown",
                                 "EffectsDown", "VibrationSwitch", "ReducedMotionSwitch", "SyncUp", "SyncUp", "SyncUp"})
        ASSERT_TRUE(Click(button)) << button;
      EXPECT_EQ(screen->ValueText(SettingsUI::Music), "80%");
      EXPECT_EQ(screen->ValueText(SettingsUI::Effects), "50%");
      EXPECT_EQ(screen->ValueText(SettingsUI::Vibration), "OFF");
      EXPECT_EQ(screen->ValueText(SettingsUI::ReducedMotion), "ON");
      EXPECT_EQ(screen->ValueText(SettingsUI::Sync), "+15 ms");
    }
    ASSERT_TRUE(Click("SettingsDone"));
    EXPECT_FALSE(Shown(screen));
    EXPECT_TRUE(Shown(start));
    rt.Frame(kFrame);  // the frame's end saves the store

    game.Restart();
    ASSERT_EQ(game.Load(), "");
    game.Session().SetDebug(true, 1, false);
    game.Runtime().Frame(kFrame);
    EXPECT_EQ(SongOffset::LoadMs(game.Runtime().Prefs()), c.choose ? 15 : 0);
    const Applied a = PlayARunToACrash(game, *mixer);
    EXPECT_FLOAT_EQ(a.musicGain, c.musicGain) << "the song's gain in the mixer";
    EXPECT_FLOAT_EQ(a.effectsGain, c.effectsGain) << "the pickup's sound's gain";
    EXPECT_EQ(a.vibrations, c.vibrations) << "a pickup and the crash";
    EXPECT_EQ(a.shake > 0.5f, c.moves) << "the camera's turn: " << a.shake;
    EXPECT_EQ(a.flashed, c.moves);
    if (!c.moves) {
      EXPECT_EQ(a.shake, 0.0f);
    }
  }
}

// A volume changed while a sound plays is heard at once: the song's source takes the new gain
// in the mixer without a restart of the song.
TEST(SettingsUI, AVolumeChangedWhileTheSongPlaysReachesItsSourceAtOnce) {
  auto mixer = std::make_shared<engine::HeadlessMixer>();
  testing_support::ShippedGame game(mixer);
  ASSERT_EQ(game.Load(), "");
  engine::Runtime& rt = game.Runtime();
  game.Session().SetDebug(true, 1, true);
  rt.Frame(kFrame);
  GameManager::ins()->GameStart();
  for (int i = 0; i < 30; ++i) rt.Frame(kFrame);
  ASSERT_FLOAT_EQ(GainOf(*mixer, MusicManager::ins()->BGM), 1.0f);
  SettingsUI* screen = SettingsUI::Open(nullptr);
  screen->StepMusic(-3);
  screen->StepEffects(-1);
  EXPECT_FLOAT_EQ(GainOf(*mixer, MusicManager::ins()->BGM), 0.7f);
  EXPECT_FLOAT_EQ(GainOf(*mixer, MusicSetting::ins()->GetMusic(MusicType::Get)), 0.9f) << "the effects' sample";
  screen->StepMusic(-20);
  EXPECT_FLOAT_EQ(GainOf(*mixer, MusicManager::ins()->BGM), 0.0f) << "down to silence, not below";
  EXPECT_EQ(screen->ValueText(SettingsUI::Music), "0%");
}

// The headless script's keys and pad buttons work the screen: up and down move the focus (held
// at the ends), left and right step the focused volume or offset or set a switch, Enter, Space
// or south press the focused control (Space as Enter: the script cannot name it), Escape, P or
// start go back.
TEST(SettingsUI, KeysAndThePadWorkTheScreenThroughTheHeadlessScript) {
  testing_support::ShippedGame game;
  ASSERT_EQ(game.Load(), "");
  engine::Runtime& rt = game.Runtime();
  rt.Frame(kFrame);
  StartUI* start = UIManager::ins()->GetUI<StartUI>();
  int64_t frame = 0;
  // Runs the script's lines ("<verb> [args]", one a frame, each let go on the next) and a few
  // frames after.
  auto run = [&](const std::string& lines) {
    std::string script;
    std::size_t at = 0;
    int64_t n = 1;
    while (at < lines.size()) {
      const std::size_t end = lines.find('\n', at);
      const std::string line = lines.substr(at, end - at);
      at = end == std::string::npos ? lines.size() : end + 1;
      const bool pad = line.rfind("button ", 0) == 0;
      script += std::to_string(n) + " " + line + "\n";
      script += std::to_string(n + 1) + " " + (pad ? "buttonup " : "keyup ") + line.substr(line.find(' ') + 1) + "\n";
      n += 2;
    }
    engine::HeadlessOptions options;
    options.script = engine::ParseInputScript(script);
    options.maxFrames = n + 2;
    frame += engine::RunHeadless(rt, options).frames;
  };
  struct Case {
    const char* what;
    const char* keys;
    int focus;
    PlayerSettings::Values values;
    int syncMs;
  };
  const Case cases[] = {
      {"right at full volume stays full", "key right", SettingsUI::Music, {100, 100, true, false}, 0},
      {"left steps the music down", "key left\nkey left", SettingsUI::Music, {80, 100, true, false}, 0},
      {"down, then the d-pad left on the effects", "key down\nbutton left", SettingsUI::Effects, {80, 90, true, false}, 0},
      {"down, Enter flips vibration off", "key down\nkey enter", SettingsUI::Vibration, {80, 90, false, false}, 0},
      {"left keeps it off, right turns it on", "key left\nkey right", SettingsUI::Vibration, {80, 90, true, false}, 0},
      {"the d-pad down, south turns reduced motion on", "button down\nbutton south", SettingsUI::ReducedMotion,
       {80, 90, true, true}, 0},
      {"Enter flips it back, right on again", "key enter\nkey right", SettingsUI::ReducedMotion, {80, 90, true, true}, 0},
      {"down, right twice: the offset later", "key down\nkey right\nkey right", SettingsUI::Sync, {80, 90, true, true}, 10},
      {"up and down again, left: earlier", "key up\nkey down\nkey left", SettingsUI::Sync, {80, 90, true, true}, 5},
      {"down past the end stays on DONE", "key down\nkey down\nkey down\nkey down", SettingsUI::Done, {80, 90, true, true}, 5},
      {"left and right on DONE do nothing", "key left\nkey right", SettingsUI::Done, {80, 90, true, true}, 5},
      {"up past the top stays on the music", "button up\nbutton up\nbutton up\nbutton up\nbutton up\nbutton up\nbutton up",
       SettingsUI::Music, {80, 90, true, true}, 5},
  };
  ASSERT_TRUE(Click("Settings"));
  SettingsUI* screen = rt.GetScene().FindBehaviour<SettingsUI>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run(c.keys);
    ASSERT_TRUE(Shown(screen));
    EXPECT_EQ(screen->Focus(), c.focus);
    EXPECT_EQ(PlayerSettings::Current(), c.values);
    EXPECT_EQ(SongOffset::LoadMs(rt.Prefs()), c.syncMs);
  }
  // Enter on CALIBRATE opens the calibration in the screen's place; its Done comes back.
  run("key down\nkey down\nkey down\nkey down\nkey down\nkey enter");
  CalibrationUI* calibration = rt.GetScene().FindBehaviour<CalibrationUI>();
  ASSERT_TRUE(Shown(calibration));
  EXPECT_FALSE(Shown(screen));
  calibration->Done();
  EXPECT_TRUE(Shown(screen));
  EXPECT_EQ(screen->Focus(), SettingsUI::Calibrate);
  // Each way back shows the start screen; the screen opens again on its first row.
  for (const char* back : {"key escape", "key p", "button start",
                           "key down\nkey down\nkey down\nkey down\nkey down\nkey down\nbutton south"}) {
    SCOPED_TRACE(back);
    run(back);
    EXPECT_FALSE(Shown(screen));
    EXPECT_TRUE(Shown(start));
    ASSERT_TRUE(Click("Settings"));
    EXPECT_EQ(screen->Focus(), SettingsUI::Music);
  }
}

// Under reduced motion the camera glides to a new pose over twice the time, easing in: a
// tenth of a second in it has gone a smaller share of the way, and it arrives as late; at any
// frame rate.
TEST(SettingsUI, ReducedMotionGlidesTheCameraMoreGently) {
  for (const float fps : {30.0f, 60.0f, 144.0f}) {
    for (const bool calm : {false, true}) {
      SCOPED_TRACE(std::to_string(fps) + (calm ? " fps, reduced motion" : " fps"));
      testing_support::ShippedGame game;
      ASSERT_EQ(game.Load(), "");
      engine::Runtime& rt = game.Runtime();
      PlayerSettings::Values v;
      v.reducedMotion = calm;
      PlayerSettings::Save(rt.Prefs(), v);
      CameraManager::ins()->Init();
      engine::Node* camera = CameraManager::ins()->GetNode();
      const glm::vec3 from = GameSetting::ins()->GetCamera(CameraTrans::Normal).cameraPos;
      const glm::vec3 to = GameSetting::ins()->GetCamera(CameraTrans::SpeedUp).cameraPos;
      ASSERT_GT(glm::length(to - from), 0.1f);
      camera->SetLocalPosition(from);
      CameraManager::ins()->SetCamera(CameraTrans::SpeedUp);
      rt.Frame(1.0f / fps);  // the tween reads its start
      float t = 0, shareAtTenth = -1, arrived = -1;
      while (t < 3.0f && arrived < 0) {
        rt.Frame(1.0f / fps);
        t += 1.0f / fps;
        const float share = glm::length(camera->LocalPosition() - from) / glm::length(to - from);
        if (shareAtTenth < 0 && t >= 0.1f - 1e-4f) shareAtTenth = share;
        if (share > 1.0f - 1e-4f) arrived = t;
      }
      const float glide = calm ? CameraManager::CalmGlideSeconds : CameraManager::GlideSeconds;
      EXPECT_NEAR(arrived, glide, 1.0f / fps + 0.02f);  // the last ten thousandth of the way aside
      if (calm) {
        EXPECT_LT(shareAtTenth, 0.05f) << "eases in";
      } else {
        EXPECT_GT(shareAtTenth, 0.15f) << "fast at first";
      }
    }
  }
}

}  // namespace settings_ui_test
