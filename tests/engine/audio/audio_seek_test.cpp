// Seeking a playing sound: a clip's reader goes on from any frame with exactly the samples a
// read from the start gives there (a long Ogg Vorbis file decoded as it plays, and decoded
// samples), the headless twin's heard position lands on the seek's frame and goes on from it,
// and the device's output, streamed or from one buffer, carries the clip from that very frame.
#include <algorithm>  // equal
#include <chrono>     // the device's pace
#include <cmath>      // sqrt
#include <cstdint>    // samples
#include <filesystem> // the output file
#include <fstream>    // reading it
#include <iterator>   // ... whole
#include <memory>     // clips
#include <string>     // traces
#include <thread>     // sleeping like a frame loop
#include <unistd.h>   // getpid
#include <vector>     // samples

#include <gtest/gtest.h>  // tests

#include "engine/app/runtime.h"                // the engine with a device
#include "engine/audio/audio_clip.h"           // clips and readers
#include "engine/audio/audio_source.h"         // sources
#include "engine/audio/headless_mixer.h"       // the twin
#include "engine/audio/openal/openal_mixer.h"  // the device
#include "engine/audio/wav_decode.h"           // the device's output file
#include "engine/support/sound_fixtures.h"     // tones, noise, Ogg bytes

namespace engine {
namespace {

std::vector<std::int16_t> ReadFrom(ClipReader& reader, int channels, std::int64_t frames) {
  std::vector<std::int16_t> out(std::size_t(frames * channels));
  std::int64_t got = 0;
  for (std::int64_t n; got < frames && (n = reader.Read(out.data() + got * channels, std::min<std::int64_t>(frames - got, 333))) > 0;)
    got += n;
  out.resize(std::size_t(got * channels));
  return out;
}

TEST(AudioSeek, AReaderGoesOnFromAnyFrameWithTheSamplesAReadFromTheStartGivesThere) {
  struct Case {
    const char* what;
    int channels, rate;
  };
  for (const Case c : {Case{"stereo 44.1 kHz", 2, 44100}, Case{"mono 22.05 kHz", 1, 22050}}) {
    SCOPED_TRACE(c.what);
    const auto frames = std::size_t(AudioClip::StreamSeconds * c.rate) + 3 * 4096 + 17;
    // A tone under noise: every frame differs from its neighbours.
    std::vector<float> samples = testing_support::Tone(330.0, c.rate, frames, c.channels, 0.3f);
    const std::vector<float> noise = testing_support::Noise(samples.size(), 0.2f, 7);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] += noise[i];
    auto ogg = AudioClip::FromOgg("song", testing_support::OggBytes(samples, c.channels, c.rate));
    ASSERT_TRUE(ogg->Encoded());
    auto decoded = AudioClip::FromSamples("song", c.channels, c.rate, testing_support::ToInt16(samples));
    for (const auto& clip : {ogg, decoded}) {
      SCOPED_TRACE(clip->Encoded() ? "decoded as it plays" : "decoded samples");
      auto whole = clip->OpenReader();
      const std::vector<std::int16_t> all = ReadFrom(*whole, c.channels, clip->Frames());
      ASSERT_EQ(std::int64_t(all.size()), clip->Frames() * c.channels);
      auto reader = clip->OpenReader();
      const std::int64_t n = clip->Frames();
      for (const std::int64_t at : {n / 2, std::int64_t(1), std::int64_t(0), std::int64_t(1023), std::int64_t(4096 * 3 + 7),
                                    n - 5, std::int64_t(c.rate) * 5 + 1}) {
        SCOPED_TRACE("frame " + std::to_string(at));
        reader->Seek(at);
        const std::vector<std::int16_t> got = ReadFrom(*reader, c.channels, 600);
        const auto want = std::min<std::int64_t>(600, n - at);
        ASSERT_EQ(std::int64_t(got.size()), want * c.channels);
        EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin() + at * c.channels));
      }
      reader->Seek(n);
      std::int16_t none[4];
      EXPECT_EQ(reader->Read(none, 1), 0) << "a seek to the end leaves nothing to read";
      reader->Seek(n + 1000);
      EXPECT_EQ(reader->Read(none, 1), 0);
      reader->Rewind();
      EXPECT_EQ(ReadFrom(*reader, c.channels, 10), std::vector<std::int16_t>(all.begin(), all.begin() + 10 * c.channels));
    }
  }
}

TEST(AudioSeek, TheTwinsHeardPositionLandsOnTheSeeksFrameAndGoesOnFromIt) {
  HeadlessMixer mixer;
  auto clip = AudioClip::FromSamples("ten", 1, 44100, std::vector<std::int16_t>(441000, 0));
  const SourceId s = mixer.CreateSource();
  struct Case {
    double seconds;
    std::int64_t frame;
  };
  mixer.Play(s, clip, false, 1.0f);
  mixer.Step(0.5f);
  for (const Case c : {Case{3.2, 141120}, Case{0.00001, 0}, Case{7.000011, 308700}, Case{1.0 / 3.0, 14700}, Case{2.0 - 0.4 / 44100, 88200}, Case{-2, 0}}) {
    mixer.Seek(s, c.seconds);
    EXPECT_EQ(mixer.HeardPosition(s), double(c.frame) / 44100) << c.seconds;
    EXPECT_EQ(SeekFrame(c.seconds, 44100, clip->Frames()), c.frame);
  }
  mixer.Seek(s, 4.0);
  mixer.Step(0.25f);
  EXPECT_DOUBLE_EQ(mixer.HeardPosition(s), 4.25);
  mixer.Pause(s);
  mixer.Seek(s, 6.0);
  mixer.Step(0.25f);
  EXPECT_DOUBLE_EQ(mixer.HeardPosition(s), 6.0) << "paused: it waits at the new place";
  mixer.Resume(s);
  mixer.Seek(s, 20.0);  // past the end: the end, and the sound is over at the next step
  mixer.Step(0.0f);
  EXPECT_FALSE(mixer.IsPlaying(s));
  mixer.Seek(s, 1.0);  // nothing plays: nothing to move
  EXPECT_FALSE(mixer.IsPlaying(s));
  EXPECT_EQ(mixer.HeardPosition(s), 0.0);
}

// The device: a noise clip sought to a frame while it plays, the output searched for the
// clip's frames from there.
using Clock = std::chrono::steady_clock;

RuntimeConfig SeekDeviceConfig() {
  RuntimeConfig c;
  c.paths.persistentData = std::filesystem::temp_directory_path() / ("beatskate-seek-data-" + std::to_string(::getpid()));
  c.audio = AudioOutput::Device;
  return c;
}

// Where in the output's left channel the clip's frames from `from` (`count` of them) follow
// each other, and how alike they are (normalised correlation, 1: the same samples).
struct Found {
  std::size_t at = 0;
  double correlation = 0;
};
Found Search(const Pcm& out, const std::vector<std::int16_t>& clip, std::size_t from, std::size_t count) {
  Found best;
  const std::size_t outFrames = out.samples.size() / 2;
  double xx = 0;
  for (std::size_t i = 0; i < count; ++i) xx += double(clip[from + i]) * clip[from + i];
  for (std::size_t lag = 0; lag + count <= outFrames; ++lag) {
    double xy = 0, yy = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const double x = clip[from + i], y = out.samples[(lag + i) * 2];
      xy += x * y;
      yy += y * y;
    }
    const double r = (xx > 0 && yy > 0) ? xy / std::sqrt(xx * yy) : 0.0;
    if (r > best.correlation) best = {lag, r};
  }
  return best;
}

TEST(AudioSeek, TheDevicePlaysTheClipOnFromTheSeeksFrame) {
  testing_support::WaveOutputFile();
  auto clip = AudioClip::FromSamples("noise", 1, 44100,
                                     testing_support::ToInt16(testing_support::Noise(std::size_t(12.0 * 44100), 0.8f, 21)));
  for (bool streamed : {true, false}) {
    SCOPED_TRACE(streamed ? "streamed" : "one buffer");
    const double to = 7.5;
    const auto frame = std::size_t(SeekFrame(to, 44100, clip->Frames()));
    double heardAfter = 0, latency = 0;
    {
      Runtime rt(SeekDeviceConfig());
      auto* mixer = dynamic_cast<OpenAlMixer*>(rt.AudioMixer().get());
      ASSERT_NE(mixer, nullptr);
      if (!streamed) mixer->SetStreamSeconds(60.0);
      latency = mixer->Facts().outputLatencySeconds;
      auto* source = rt.GetScene().CreateNode("Song")->AddBehaviour<AudioSource>();
      source->clip = clip;
      source->Play();
      for (int i = 0; i < 6; ++i) {
        rt.Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      source->Seek(to);
      // Right after the seek the heard position is the frame's time less what is on its way.
      heardAfter = source->Time();
      const auto start = Clock::now();
      while (std::chrono::duration<double>(Clock::now() - start).count() < 0.5) {
        rt.Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      EXPECT_TRUE(source->IsPlaying());
      EXPECT_GT(source->Time(), to);
      EXPECT_LT(source->Time(), to + 0.6);
      source->Stop();
    }
    std::ifstream in(testing_support::WaveOutputFile(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(testing_support::WaveOutputFile());
    const Pcm out = DecodeWav(bytes);
    EXPECT_LE(heardAfter, to + 1e-9);
    EXPECT_GE(heardAfter, to - latency - 0.05);
    // The frames from the seek's on follow each other in the output: the very frame, no other
    // (noise matches itself at one lag only).
    const Found f = Search(out, clip->Samples(), frame, 2048);
    EXPECT_GT(f.correlation, 0.99) << "the clip from frame " << frame << " is not in the output";
    // And the frame before the seek's is not what comes before it there.
    const Found before = Search(out, clip->Samples(), frame - 2048, 2048);
    EXPECT_LT(before.correlation, 0.5);
  }
}

}  // namespace
}  // namespace engine
