// The real sound backend through OpenAL Soft's file-writing output: the "wave" driver, chosen
// by a config file named in ALSOFT_CONF, writes everything it mixes to a WAV file. The tests
// play clips through audio sources, close the device and look for the clip's samples in the
// file; a long clip streams through a main-loop stall without starving, and goes on after a
// stall longer than its queue.
#include <algorithm>   // the loudest sample
#include <chrono>      // wall time for the device's pace
#include <cmath>       // sqrt
#include <cstdlib>     // abs
#include <filesystem>  // the output file
#include <fstream>     // reading the output
#include <iterator>    // istreambuf_iterator
#include <memory>      // clips
#include <optional>    // a match
#include <string>      // paths, bytes
#include <thread>      // sleeping like a frame loop
#include <unistd.h>    // getpid
#include <vector>      // samples

#include <gtest/gtest.h>  // tests

#include "engine/app/runtime.h"                // the engine with a device
#include "engine/audio/audio_clip.h"           // clips
#include "engine/audio/audio_source.h"         // sources
#include "engine/audio/openal/openal_mixer.h"  // under test
#include "engine/audio/wav_decode.h"           // reading the output
#include "engine/support/sound_fixtures.h"     // noise

namespace {

using Clock = std::chrono::steady_clock;

engine::RuntimeConfig DeviceConfig() {
  engine::RuntimeConfig c;
  c.paths.persistentData = std::filesystem::temp_directory_path() / ("beatskate-al-data-" + std::to_string(::getpid()));
  c.audio = engine::AudioOutput::Device;
  return c;
}

// Frames at the device's pace until `done` or `limit` seconds of wall time.
template <class F>
void RunUntil(engine::Runtime& rt, F done, double limit) {
  const auto start = Clock::now();
  while (!done() && std::chrono::duration<double>(Clock::now() - start).count() < limit) {
    rt.Frame(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

engine::Pcm ReadOutput() {
  std::ifstream in(testing_support::WaveOutputFile(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(testing_support::WaveOutputFile());
  return engine::DecodeWav(bytes);
}

struct Match {
  double correlation = 0;  // normalised, per channel the worse of the two
  double gain = 0;         // output / clip, left channel
};

// The first loud frame of the output's left channel.
std::size_t Onset(const engine::Pcm& out) {
  std::size_t onset = 0;
  while (onset < out.samples.size() / 2 && std::abs(out.samples[onset * 2]) < 1000) ++onset;
  return onset;
}

// How well the output, from about frame `at` (give or take a few), matches the clip's first
// `frames` frames on each channel; none when the output is too short.
std::optional<Match> MatchAt(const engine::Pcm& out, const std::vector<std::int16_t>& clip, std::size_t frames,
                             std::size_t at) {
  const std::size_t outFrames = out.samples.size() / 2;
  if (at + frames > outFrames) return std::nullopt;
  Match best;
  for (std::size_t lag = at > 4 ? at - 4 : 0; lag <= at + 4 && lag + frames <= outFrames; ++lag) {
    Match m{1.0, 0.0};
    for (int ch = 0; ch < 2; ++ch) {
      double xy = 0, xx = 0, yy = 0;
      for (std::size_t i = 0; i < frames; ++i) {
        const double x = clip[i], y = out.samples[(lag + i) * 2 + std::size_t(ch)];
        xy += x * y;
        xx += x * x;
        yy += y * y;
      }
      const double c = (xx > 0 && yy > 0) ? xy / std::sqrt(xx * yy) : 0.0;
      m.correlation = std::min(m.correlation, c);
      if (ch == 0) m.gain = xy / xx;
    }
    if (m.correlation > best.correlation) best = m;
  }
  return best;
}

std::optional<Match> FindClip(const engine::Pcm& out, const std::vector<std::int16_t>& clip, std::size_t frames) {
  return MatchAt(out, clip, frames, Onset(out));
}

std::shared_ptr<engine::AudioClip> NoiseClip(double seconds, std::uint32_t seed) {
  return engine::AudioClip::FromSamples("noise", 1, 44100,
                                        testing_support::ToInt16(testing_support::Noise(std::size_t(seconds * 44100), 0.8f, seed)));
}

TEST(OpenAlOutput, WrittenSamplesContainTheClip) {
  testing_support::WaveOutputFile();
  auto clip = NoiseClip(0.25, 11);
  double gains[2] = {0, 0};
  for (int oneShot = 0; oneShot < 2; ++oneShot) {
    SCOPED_TRACE(oneShot ? "one-shot at half volume" : "play");
    {
      engine::Runtime rt(DeviceConfig());
      const engine::MixerFacts facts = rt.AudioMixer()->Facts();
      ASSERT_NE(facts.device, "headless");
      EXPECT_EQ(facts.outputRate, 44100);
      EXPECT_GT(facts.periodSeconds, 0.0);
      auto* source = rt.GetScene().CreateNode("Sound")->AddBehaviour<engine::AudioSource>();
      source->clip = clip;
      if (oneShot) {
        source->PlayOneShot(clip, 0.5f);
      } else {
        source->Play();
      }
      EXPECT_TRUE(source->IsPlaying());
      RunUntil(rt, [&] { return !source->IsPlaying(); }, 5.0);
      EXPECT_FALSE(source->IsPlaying()) << "still playing after 5 s";
    }  // the device closes and the driver finishes the file
    const engine::Pcm out = ReadOutput();
    ASSERT_EQ(out.channels, 2);
    EXPECT_EQ(out.sampleRate, 44100);
    auto m = FindClip(out, clip->Samples(), std::size_t(clip->Frames()));
    ASSERT_TRUE(m.has_value()) << "the clip is not in the output";
    EXPECT_GT(m->correlation, 0.99);
    gains[oneShot] = m->gain;
  }
  EXPECT_GT(gains[0], 0.3);
  EXPECT_NEAR(gains[1] / gains[0], 0.5, 0.05);
}

TEST(OpenAlOutput, LongClipStreamsThroughMainLoopStalls) {
  testing_support::WaveOutputFile();
  auto clip = NoiseClip(engine::AudioClip::StreamSeconds + 1.0, 12);
  {
    engine::Runtime rt(DeviceConfig());
    auto* mixer = dynamic_cast<engine::OpenAlMixer*>(rt.AudioMixer().get());
    ASSERT_NE(mixer, nullptr);
    auto* source = rt.GetScene().CreateNode("Music")->AddBehaviour<engine::AudioSource>();
    source->clip = clip;
    source->Play();
    const auto started = Clock::now();
    const engine::SourceId id{0, 1};
    EXPECT_GE(mixer->QueuedSeconds(id), 1.0);
    RunUntil(rt, [] { return false; }, 0.4);
    EXPECT_GE(mixer->QueuedSeconds(id), 1.0);
    double heard = source->Time();
    double wall = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_GT(heard, 0.0);
    EXPECT_LE(heard, wall);  // heard lags the call: the device's latency

    std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // the main loop stalls
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GT(mixer->QueuedSeconds(id), 0.0) << "the stream starved";
    const double afterStall = source->Time();
    EXPECT_GT(afterStall, heard + 1.0);  // it went on playing through the stall
    rt.Frame(1.0f / 60.0f);
    EXPECT_GE(mixer->QueuedSeconds(id), 1.5);
    wall = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_LE(source->Time(), wall);

    // A stall longer than the queue starves the stream: it still counts as playing, its
    // position holds at the end of what was queued, and the next frame sets it going again.
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(mixer->QueuedSeconds(id), 0.0);
    const double starvedAt = source->Time();
    EXPECT_GT(starvedAt, afterStall + 1.5);
    const auto resumed = Clock::now();
    RunUntil(rt, [] { return false; }, 0.3);
    EXPECT_GE(mixer->QueuedSeconds(id), 1.0);
    const double since = std::chrono::duration<double>(Clock::now() - resumed).count();
    EXPECT_GT(source->Time(), starvedAt);
    EXPECT_LE(source->Time(), starvedAt + since);  // it went on from there, not from elsewhere
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
  }
  const engine::Pcm out = ReadOutput();
  // The first 1.5 s cross several stream buffers: they follow each other without a gap.
  auto m = FindClip(out, clip->Samples(), std::size_t(1.5 * 44100));
  ASSERT_TRUE(m.has_value());
  EXPECT_GT(m->correlation, 0.99);
}

TEST(OpenAlOutput, LoopsRepeatTheClipWithoutAGap) {
  testing_support::WaveOutputFile();
  auto clip = NoiseClip(0.6, 13);
  for (bool streamed : {false, true}) {
    SCOPED_TRACE(streamed ? "streamed" : "one buffer");
    {
      engine::Runtime rt(DeviceConfig());
      auto* mixer = dynamic_cast<engine::OpenAlMixer*>(rt.AudioMixer().get());
      ASSERT_NE(mixer, nullptr);
      if (streamed) mixer->SetStreamSeconds(0.5);  // buffers of 0.25 s: the wrap falls inside one
      auto* source = rt.GetScene().CreateNode("Loop")->AddBehaviour<engine::AudioSource>();
      source->clip = clip;
      source->loop = true;
      source->Play();
      double latest = 0;
      RunUntil(rt, [&] {
        latest = std::max(latest, source->Time());
        return false;
      }, 1.6);
      EXPECT_TRUE(source->IsPlaying());
      EXPECT_LT(latest, clip->Length());  // the heard position wraps
      EXPECT_GT(latest, clip->Length() * 0.5);
      source->Stop();
    }
    const engine::Pcm out = ReadOutput();
    const std::size_t start = Onset(out);
    for (std::size_t round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      auto m = MatchAt(out, clip->Samples(), std::size_t(clip->Frames()), start + round * std::size_t(clip->Frames()));
      ASSERT_TRUE(m.has_value());
      EXPECT_GT(m->correlation, 0.99);
    }
  }
}

// Pause holds the heard position where it was heard, frame after frame, and Resume goes on
// from there; alike for a clip in one buffer and a streamed one (refilled while it waits).
TEST(OpenAlOutput, APausedSourceHoldsItsHeardPositionAndGoesOnFromThere) {
  testing_support::WaveOutputFile();
  auto clip = NoiseClip(3.0, 15);
  for (bool streamed : {false, true}) {
    SCOPED_TRACE(streamed ? "streamed" : "one buffer");
    {
      engine::Runtime rt(DeviceConfig());
      auto* mixer = dynamic_cast<engine::OpenAlMixer*>(rt.AudioMixer().get());
      ASSERT_NE(mixer, nullptr);
      if (streamed) mixer->SetStreamSeconds(1.0);
      auto* source = rt.GetScene().CreateNode("Song")->AddBehaviour<engine::AudioSource>();
      source->clip = clip;
      source->Play();
      RunUntil(rt, [&] { return source->Time() > 0.5; }, 3.0);
      const double before = source->Time();
      ASSERT_GT(before, 0.5);
      source->Pause();
      const double held = source->Time();
      // The two reads are microseconds apart; the device's offset moves by one update at most.
      EXPECT_NEAR(held, before, 0.03);
      for (int frame = 0; frame < 30; ++frame) {
        rt.Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_TRUE(source->IsPaused());
        ASSERT_EQ(source->Time(), held) << "frame " << frame << " of the pause";
      }
      source->Resume();
      const auto resumed = Clock::now();
      EXPECT_FALSE(source->IsPaused());
      EXPECT_NEAR(source->Time(), held, 0.03);  // on from where it stood, not from where the wall clock is
      RunUntil(rt, [] { return false; }, 0.3);
      const double since = std::chrono::duration<double>(Clock::now() - resumed).count();
      EXPECT_GT(source->Time(), held + 0.1);
      EXPECT_LE(source->Time(), held + since + 0.03);
      source->Stop();
    }
    ReadOutput();
  }
}

// Each frame hands the stream back every buffer that has played: after a Step the queue is
// full less what plays of its first buffer (under one buffer), give or take one mixing update
// landing between the Step and the look. Looks taken where the frame itself was slow (the
// machine busy elsewhere) are left out.
TEST(OpenAlOutput, AStreamIsRefilledTheFrameAfterABufferHasPlayed) {
  testing_support::WaveOutputFile();
  auto clip = NoiseClip(engine::AudioClip::StreamSeconds + 1.0, 16);
  {
    engine::Runtime rt(DeviceConfig());
    auto* mixer = dynamic_cast<engine::OpenAlMixer*>(rt.AudioMixer().get());
    ASSERT_NE(mixer, nullptr);
    auto* source = rt.GetScene().CreateNode("Music")->AddBehaviour<engine::AudioSource>();
    source->clip = clip;
    source->Play();
    const engine::SourceId id{0, 1};
    const double full = engine::OpenAlMixer::StreamBuffers * engine::OpenAlMixer::StreamBufferSeconds;
    const double least = full - engine::OpenAlMixer::StreamBufferSeconds - mixer->Facts().periodSeconds - 0.005;
    double lowest = full;
    int looks = 0;
    const auto start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < 1.0) {  // four buffers play
      const auto before = Clock::now();
      rt.Frame(1.0f / 60.0f);
      const double queued = mixer->QueuedSeconds(id);
      if (std::chrono::duration<double>(Clock::now() - before).count() < 0.005) {
        lowest = std::min(lowest, queued);
        ++looks;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(source->Time(), 4 * engine::OpenAlMixer::StreamBufferSeconds - 0.3);
    ASSERT_GE(looks, 20);
    EXPECT_GE(lowest, least) << "a buffer that had played was not refilled at the next frame";
    EXPECT_LE(lowest, full);
    source->Stop();
  }
  ReadOutput();
}

// Hit sounds landing on a loud song sum past full scale, about a third of the time here. The
// device's limiter brings the sum back under it smoothly instead of cutting the peaks off:
// hardly a sample touches full scale (clipped, thousands would), and the mix stays loud.
TEST(OpenAlOutput, LoudSoundsTogetherAreLimitedNotClipped) {
  testing_support::WaveOutputFile();
  auto song = engine::AudioClip::FromSamples("song", 1, 44100,
                                             testing_support::ToInt16(testing_support::Tone(220, 44100, 44100, 1, 0.9f)));
  {
    engine::Runtime rt(DeviceConfig());
    auto* source = rt.GetScene().CreateNode("Sounds")->AddBehaviour<engine::AudioSource>();
    source->clip = song;
    source->Play();
    for (std::uint32_t seed : {21u, 22u, 23u}) source->PlayOneShot(NoiseClip(0.3, seed), 1.0f);
    RunUntil(rt, [&] { return !source->IsPlaying(); }, 5.0);
  }
  const engine::Pcm out = ReadOutput();
  ASSERT_FALSE(out.samples.empty());
  int peak = 0, atFullScale = 0;
  for (std::int16_t v : out.samples) {
    peak = std::max(peak, std::abs(int(v)));
    if (std::abs(int(v)) >= 32767) ++atFullScale;
  }
  EXPECT_LT(atFullScale, 100) << "samples cut off at full scale, of " << out.samples.size();
  EXPECT_GT(peak, 24000) << "the limiter keeps the mix loud";
}

// The browser reports its output latency outside OpenAL: where the platform reports one, it
// comes off the heard position (and is the latency the mixer states) instead of OpenAL's.
TEST(OpenAlOutput, TheLatencyThePlatformReportsComesOffTheHeardPosition) {
  testing_support::WaveOutputFile();
  auto clip = NoiseClip(2.0, 14);
  {
    engine::Runtime rt(DeviceConfig());
    auto* mixer = dynamic_cast<engine::OpenAlMixer*>(rt.AudioMixer().get());
    ASSERT_NE(mixer, nullptr);
    const engine::MixerFacts own = mixer->Facts();
    double reported = -1;  // not known
    mixer->SetReportedLatency([&reported] { return reported; });
    EXPECT_EQ(mixer->Facts().outputLatencySeconds, own.outputLatencySeconds);
    auto* source = rt.GetScene().CreateNode("Song")->AddBehaviour<engine::AudioSource>();
    source->clip = clip;
    source->Play();
    RunUntil(rt, [&] { return source->Time() > 0.5; }, 3.0);
    ASSERT_GT(source->Time(), 0.5);
    reported = 0.1;
    const double early = source->Time();
    reported = 0.4;
    const double late = source->Time();
    // The two reads are microseconds apart; the device's offset moves by one update at most.
    EXPECT_NEAR(early - late, 0.3, 0.03);
    EXPECT_EQ(mixer->Facts().outputLatencySeconds, 0.4);
    EXPECT_TRUE(mixer->Facts().latencyReported);
    source->Stop();
  }
  ReadOutput();
}

}  // namespace
