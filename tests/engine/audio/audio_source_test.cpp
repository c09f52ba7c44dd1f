// Audio sources on nodes through the running engine's headless mixer: playback advances with
// frame time, so a sound stops when its clip has played through and a looping one wraps;
// one-shots play on top of the main sound; stop, hiding and destruction silence a source.
#include <filesystem>  // a data folder per test
#include <memory>      // clips
#include <string>      // names
#include <unistd.h>    // getpid
#include <vector>      // samples

#include <gtest/gtest.h>  // tests

#include "engine/app/runtime.h"           // the frame loop and its mixer
#include "engine/audio/audio_clip.h"      // clips
#include "engine/audio/audio_source.h"    // under test
#include "engine/audio/headless_mixer.h"  // the twin's state
#include "engine/core/log.h"              // the fallback line
#include "engine/scene/scene.h"           // nodes
#include "engine/support/sound_fixtures.h"  // the device tests' driver config

namespace {

engine::RuntimeConfig Config() {
  engine::RuntimeConfig c;
  c.paths.persistentData = std::filesystem::temp_directory_path() / ("beatskate-audio-" + std::to_string(::getpid()));
  return c;
}

// A silent clip of `seconds` at 8000 frames a second.
std::shared_ptr<engine::AudioClip> Clip(double seconds, std::string name = "clip") {
  return engine::AudioClip::FromSamples(std::move(name), 1, 8000, std::vector<std::int16_t>(std::size_t(seconds * 8000)));
}

class AudioSourceTest : public ::testing::Test {
protected:
  AudioSourceTest() : rt(Config()) {
    node = rt.GetScene().CreateNode("Music");
    source = node->AddBehaviour<engine::AudioSource>();
  }
  void Run(double seconds, float dt = 0.1f) {
    for (double t = 0; t < seconds - 1e-6; t += dt) rt.Frame(dt);
  }
  engine::HeadlessMixer& Mixer() { return dynamic_cast<engine::HeadlessMixer&>(*rt.AudioMixer()); }

  engine::Runtime rt;
  engine::Node* node = nullptr;
  engine::AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, MainSoundFollowsFrameTimeUntilTheClipEnds) {
  struct Case {
    bool loop;
    double run;        // seconds of frames after Play
    bool playing;
    double position;   // heard position then
  };
  const Case cases[] = {
      {false, 0.0, true, 0.0}, {false, 0.5, true, 0.5}, {false, 0.9, true, 0.9}, {false, 1.0, false, 0.0},
      {false, 3.0, false, 0.0}, {true, 1.0, true, 0.0}, {true, 2.5, true, 0.5},
  };
  source->clip = Clip(1.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.loop) + " " + std::to_string(c.run));
    source->loop = c.loop;
    source->Play();
    Run(c.run);
    EXPECT_EQ(source->IsPlaying(), c.playing);
    EXPECT_NEAR(source->Time(), c.position, 1e-4);
  }
}

TEST_F(AudioSourceTest, PlayRestartsFromTheStartAndStopSilencesEverything) {
  source->clip = Clip(2.0);
  source->Play();
  Run(1.5);
  source->Play();
  Run(0.3);
  EXPECT_NEAR(source->Time(), 0.3, 1e-4);
  source->PlayOneShot(Clip(5.0, "hit"), 0.5f);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Mixer().OneShotCount(engine::SourceId{0, 1}), 0);
  Run(0.2);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0.0);
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopAndKeepTheSourceBusyUntilTheyEnd) {
  source->clip = Clip(1.0, "song");
  source->loop = false;
  source->Play();
  auto hit = Clip(0.3, "hit");
  source->PlayOneShot(hit, 0.5f);
  source->PlayOneShot(Clip(1.5, "long"));
  Run(0.4);
  EXPECT_NEAR(source->Time(), 0.4, 1e-4);  // the main sound goes on under the one-shots
  Run(0.8);                                  // 1.2 s: the song and the short hit are done
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0.0);
  Run(0.3);                                  // 1.5 s: the long one-shot is done too
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->clip->Name(), "song");  // a one-shot never replaces the clip
}

TEST_F(AudioSourceTest, NoClipOrAnEmptyClipStaysSilent) {
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  source->clip = Clip(0.0);
  source->Play();
  source->PlayOneShot(nullptr);
  source->PlayOneShot(Clip(0.0));
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, HidingOrDestroyingTheNodeSilencesTheSource) {
  source->clip = Clip(5.0);
  source->Play();
  node->SetShown(false);
  EXPECT_FALSE(source->IsPlaying());
  node->SetShown(true);
  source->Play();
  rt.Frame(0.1f);
  std::shared_ptr<engine::Mixer> mixer = rt.AudioMixer();
  const engine::SourceId id{0, 1};  // the first source the mixer made
  ASSERT_TRUE(mixer->IsPlaying(id));
  rt.GetScene().Destroy(node);
  rt.Frame(0.1f);
  EXPECT_FALSE(mixer->IsAlive(id));
  // The slot is reused with a new generation; the old handle does not reach the new source.
  auto* other = rt.GetScene().CreateNode("Other")->AddBehaviour<engine::AudioSource>();
  other->clip = Clip(5.0);
  other->Play();
  EXPECT_TRUE(other->IsPlaying());
  EXPECT_FALSE(mixer->IsPlaying(id));
  mixer->Stop(id);
  EXPECT_TRUE(other->IsPlaying());
}

TEST_F(AudioSourceTest, VolumeAndClipReachTheMixer) {
  source->clip = Clip(1.0);
  source->volume = 0.25f;
  source->Play();
  EXPECT_FLOAT_EQ(Mixer().Volume(engine::SourceId{0, 1}), 0.25f);
  EXPECT_EQ(Mixer().MainClip(engine::SourceId{0, 1}), source->clip);
}

TEST(AudioOutputChoice, NoDeviceGivesOneLineAndTheHeadlessTwin) {
  testing_support::WaveOutputFile();  // the same driver config as the device tests of this process
  engine::LogCapture log;
  engine::RuntimeConfig c = Config();
  c.audio = engine::AudioOutput::Device;
  c.audioDevice = "no such sound device";
  engine::Runtime rt(c);
  EXPECT_EQ(rt.AudioMixer()->Facts().device, "headless");
  ASSERT_EQ(log.Texts().size(), 1u);
  EXPECT_EQ(log.Texts()[0].rfind("AUDIO: ", 0), 0u) << log.Texts()[0];
  auto* s = rt.GetScene().CreateNode("Music")->AddBehaviour<engine::AudioSource>();
  s->clip = Clip(0.5);
  s->Play();
  for (int i = 0; i < 5; ++i) rt.Frame(0.1f);
  EXPECT_FALSE(s->IsPlaying());
}

TEST(AudioOutputChoice, WithoutARunningEngineNothingPlays) {
  engine::Scene scene;
  auto* s = scene.CreateNode("Loose")->AddBehaviour<engine::AudioSource>();
  s->clip = Clip(1.0);
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.0);
}

}  // namespace

TEST_F(AudioSourceTest, PauseHoldsEverythingWhereItIsAndResumeGoesOnFromThere) {
  source->clip = Clip(1.0);
  source->Play();
  Run(0.3);
  source->PlayOneShot(Clip(0.5, "hit"));
  source->Pause();
  Run(2.0);
  EXPECT_TRUE(source->IsPaused());
  EXPECT_TRUE(source->IsPlaying()) << "a paused source is not free for another sound";
  EXPECT_NEAR(source->Time(), 0.3, 1e-4);
  EXPECT_EQ(Mixer().OneShotCount(engine::SourceId{0, 1}), 1);
  source->Resume();
  EXPECT_FALSE(source->IsPaused());
  Run(0.4);
  EXPECT_NEAR(source->Time(), 0.7, 1e-4);
  Run(0.2);
  EXPECT_EQ(Mixer().OneShotCount(engine::SourceId{0, 1}), 0) << "the one-shot played its half second";

  // Play and Stop end a pause; a source with nothing to play has nothing to hold.
  source->Pause();
  source->Play();
  EXPECT_FALSE(source->IsPaused());
  Run(0.2);
  EXPECT_NEAR(source->Time(), 0.2, 1e-4);
  source->Pause();
  source->Stop();
  EXPECT_FALSE(source->IsPaused());
  source->Pause();
  EXPECT_FALSE(source->IsPaused());
}
