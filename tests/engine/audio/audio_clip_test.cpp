// Audio clips from WAV and Ogg Vorbis bytes: every sample format the WAV reader takes gives the
// same samples, damaged files (a cut, a changed byte, trailing bytes) are refused with a reason, short Ogg files are decoded at load
// and long ones are kept encoded and decoded by readers, and the resource store loads clips
// by path with one "RES:" line for a bad file.
#include <cmath>       // fabs
#include <cstdint>     // samples
#include <filesystem>  // an asset root
#include <fstream>     // writing asset files
#include <string>      // bytes
#include <unistd.h>    // getpid
#include <vector>      // samples

#include <gtest/gtest.h>  // tests

#include "engine/audio/audio_clip.h"          // under test
#include "engine/core/errors.h"               // FormatError
#include "engine/core/log.h"                  // the store's error line
#include "engine/resources/asset_kinds.h"     // the audio clip kind
#include "engine/resources/resource_store.h"  // loading by path
#include "engine/app/engine_setup.h"          // the engine's asset kinds
#include "engine/support/sound_fixtures.h"           // WAV and Ogg bytes

namespace {

using testing_support::WavBytes;
using testing_support::WavSamples;

// Builds sound files in memory, passes them to the WAV and Ogg loaders, and compares the clip that
// comes out with the wave that went in, or the error text with the expected reason. These six
// values serve as three stereo frames or six mono ones, depending on the channel count a test
// passes along, and they include both full-scale ends. Ogg is lossy, so its tests use tones and a
// tolerance. The last test writes such bytes to a temporary asset root and loads them through the
// resource store.
std::vector<float> Ramp() { return {0.0f, 0.5f, -0.5f, 0.25f, -1.0f, 1.0f}; }

TEST(AudioClip, WavSampleFormatsGiveTheSameSamples) {
  struct Case {
    WavSamples kind;
    bool extensible;
    int tolerance;  // in 16-bit steps: 8-bit files are coarse
  };
  // One step of an 8-bit sample is 256 steps of a 16-bit one, so 260 allows an error of one coarse
  // step and a little rounding. The other formats may be off by 1.
  const Case cases[] = {{WavSamples::U8, false, 260}, {WavSamples::S16, false, 1}, {WavSamples::S24, false, 1},
                        {WavSamples::S32, false, 1}, {WavSamples::F32, false, 1}, {WavSamples::S16, true, 1},
                        {WavSamples::F32, true, 1}};
  const auto want = testing_support::ToInt16(Ramp());
  for (const Case& c : cases) {
    // Puts the case into one number for the failure message: the last digit is 1 for the
    // extensible header, the digits before it are the sample kind.
    SCOPED_TRACE(int(c.kind) * 10 + int(c.extensible));
    auto clip = engine::AudioClip::FromWav("ramp", WavBytes(Ramp(), 2, 22050, c.kind, c.extensible));
    ASSERT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 22050);
    // Six values over two channels are three frames; the length counts frames too, not single
    // samples.
    EXPECT_EQ(clip->Frames(), 3);
    EXPECT_DOUBLE_EQ(clip->Length(), 3.0 / 22050);
    ASSERT_EQ(clip->Samples().size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(clip->Samples()[i], want[i], c.tolerance) << i;
  }
}

// One Ogg page holding `body`, with its checksum right.
std::string OggPage(const std::string& body) {
  // The explicit length of 6 is needed because the literal contains a zero byte, where a plain
  // conversion to string would stop. The body is one segment whose length is a single byte, so it
  // has to stay shorter than 255 bytes. The last four zero bytes before the segment count are the
  // checksum, filled in below; with a wrong one the page would be refused before its content is
  // looked at.
  std::string page = std::string("OggS\0\x02", 6) + std::string(8, '\0') + "SRL1" + std::string(4, '\0') +
                     std::string(4, '\0') + char(1) + char(body.size()) + body;
  testing_support::FixOggChecksums(page);
  return page;
}

TEST(AudioClip, DamagedFilesAreRefusedWithTheReason) {
  const std::string good = WavBytes(Ramp(), 1, 44100, WavSamples::S16);
  const std::string ogg = testing_support::OggBytes(testing_support::Tone(440.0, 8000, 4000, 1, 0.5f), 1, 8000);
  // The chunks are searched for, so the cases below do not depend on where the fixture places
  // them.
  const std::size_t fmtAt = good.find("fmt ");
  const std::size_t dataAt = good.find("data");
  // Overwrites as many bytes as it is given in a copy of the good file. The length and the later
  // offsets stay the same, so each case has just the one fault it is named after.
  auto with = [&](std::size_t at, const std::string& bytes) { return std::string(good).replace(at, bytes.size(), bytes); };
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // The + 8 skips a chunk's four-letter name and four-byte size. From there the format tag is at
  // 0, the block size at 12 and the bits per sample at 14, each two bytes with the low byte first.
  // A mono 16-bit file has a block size of 2, so 5 contradicts the rest of its header.
  const Case cases[] = {
      {"empty", "", "not a RIFF WAVE file"},
      {"not RIFF", "RIFX" + good.substr(4), "not a RIFF WAVE file"},
      {"truncated data", good.substr(0, good.size() - 3), "chunk \"data\" at byte"},
      {"no fmt", with(fmtAt, "fmtx"), "no fmt chunk"},
      {"no data", with(dataAt, "date"), "no data chunk"},
      {"ADPCM", with(fmtAt + 8, std::string("\x02\x00", 2)), "neither PCM nor float"},
      {"12-bit", with(fmtAt + 8 + 14, std::string("\x0C\x00", 2)), "12-bit samples"},
      {"block size", with(fmtAt + 8 + 12, std::string("\x05\x00", 2)), "block size 5"},
      {"six channels", WavBytes(std::vector<float>(12, 0.0f), 6, 44100, WavSamples::S16), "6 channels; only mono and stereo"},
      {"rate", WavBytes(Ramp(), 1, 1000, WavSamples::S16), "sample rate 1000"},
      {"Ogg cut in its header", "OggS and then nothing", "page 0 at byte 0 is cut short"},
      {"Ogg with a changed byte", std::string(ogg).replace(ogg.size() / 2, 1, 1, char(ogg[ogg.size() / 2] ^ 0x10)),
       "fails its checksum"},
      {"Ogg cut short", ogg.substr(0, ogg.size() - 10), "is cut short"},
      {"Ogg with bytes after its last page", ogg + "junk", "does not start with \"OggS\""},
      {"Ogg that is no Vorbis", OggPage("not a vorbis header"), "not a readable stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // Looks for "OggS" at position 0 only and picks the loader by it. An Ogg case therefore has
      // to keep its first four bytes intact, or it would go to the WAV reader and fail for another
      // reason.
      if (c.bytes.rfind("OggS", 0) == 0)
        engine::AudioClip::FromOgg("x", c.bytes);
      else
        engine::AudioClip::FromWav("x", c.bytes);
      ADD_FAILURE() << "accepted";
    } catch (const engine::FormatError& e) {
      // Only a part of the message is compared, so the text around the reason may change.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// Brings the 16-bit samples to the -1..1 range of the floats and returns the largest gap. It
// compares only as far as the shorter list and gives 0 for an empty one, so callers have to check
// the frame count separately.
double MaxDifference(const std::vector<std::int16_t>& a, const std::vector<float>& b) {
  double worst = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) worst = std::max(worst, std::fabs(a[i] / 32767.0 - b[i]));
  return worst;
}

TEST(AudioClip, ShortOggIsDecodedAtLoad) {
  // 11025 frames at 22050 per second are half a second, which is short enough to be decoded at
  // load.
  const auto tone = testing_support::Tone(440.0, 22050, 11025, 1, 0.5f);
  auto clip = engine::AudioClip::FromOgg("tone", testing_support::OggBytes(tone, 1, 22050));
  EXPECT_FALSE(clip->Encoded());
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->SampleRate(), 22050);
  EXPECT_EQ(clip->Frames(), 11025);
  EXPECT_LT(MaxDifference(clip->Samples(), tone), 0.05);  // lossy, but the same wave
}

TEST(AudioClip, LongOggIsKeptEncodedAndReadersDecodeItInOrder) {
  const int rate = 8000;
  // The extra 1000 frames are an eighth of a second at this rate, just enough to pass the length
  // from which a clip stays encoded.
  const auto frames = std::size_t(engine::AudioClip::StreamSeconds * rate) + 1000;
  const auto tone = testing_support::Tone(300.0, rate, frames, 2, 0.5f);
  auto clip = engine::AudioClip::FromOgg("song", testing_support::OggBytes(tone, 2, rate));
  ASSERT_TRUE(clip->Encoded());
  // An encoded clip offers no decoded samples, so its sound can be had only through a reader.
  EXPECT_TRUE(clip->Samples().empty());
  EXPECT_EQ(clip->Frames(), std::int64_t(frames));
  EXPECT_GE(clip->Length(), engine::AudioClip::StreamSeconds);

  auto reader = clip->OpenReader();
  std::vector<std::int16_t> all(frames * 2 + 64);
  std::int64_t got = 0;
  // Read counts frames while the buffer holds single samples, hence the factor 2 for stereo.
  // Vorbis blocks are powers of two long, so pieces of 777 frames keep ending inside a block, and
  // a reader that lost or repeated the rest would be caught by the count or the comparison. A
  // result of 0 marks the end.
  for (std::int64_t n; (n = reader->Read(all.data() + got * 2, 777)) > 0;) got += n;  // odd pieces
  EXPECT_EQ(got, std::int64_t(frames));
  all.resize(std::size_t(got) * 2);
  EXPECT_LT(MaxDifference(all, tone), 0.05);

  // The reader stands at the end here. After the rewind the first 100 frames have to equal the
  // earlier ones exactly, without a tolerance, since the same bytes are decoded again.
  reader->Rewind();
  std::vector<std::int16_t> again(200);
  ASSERT_EQ(reader->Read(again.data(), 100), 100);
  EXPECT_TRUE(std::equal(again.begin(), again.end(), all.begin()));
}

TEST(AudioClip, DecodedClipReaderStopsAtTheEnd) {
  auto clip = engine::AudioClip::FromSamples("five", 1, 8000, {1, 2, 3, 4, 5});
  auto reader = clip->OpenReader();
  std::int16_t out[8] = {};
  EXPECT_EQ(reader->Read(out, 3), 3);
  // Eight frames are asked for but only 4 and 5 are left. They go to the start of the buffer,
  // which is why the last sample is found at index 1.
  EXPECT_EQ(reader->Read(out, 8), 2);
  EXPECT_EQ(out[1], 5);
  EXPECT_EQ(reader->Read(out, 8), 0);
  // Three channels are refused even when there are no samples.
  EXPECT_THROW(engine::AudioClip::FromSamples("x", 3, 8000, {}), engine::ArgumentError);
}

class AudioClipStore : public ::testing::Test {
protected:
  void SetUp() override {
    // The store finds a loader through the registered kinds, so this has to come before a test
    // loads a clip.
    engine::RegisterEngineAssetKinds(engine::AssetKinds::Main());
    root = std::filesystem::temp_directory_path() / ("beatskate-clips-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Music" / "SFX");
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  // Binary mode keeps line-end translation from changing the sound bytes. The stream is a
  // temporary that closes at the end of the statement, so the file is complete when the store
  // reads it. The folder has to exist already; SetUp creates the only one used.
  void Write(const std::string& name, const std::string& bytes) { std::ofstream(root / name, std::ios::binary) << bytes; }
  std::filesystem::path root;
};

TEST_F(AudioClipStore, ClipsLoadByPathOggFirstAndBadFilesGiveOneLine) {
  const auto tone = testing_support::Tone(440.0, 8000, 800, 1, 0.5f);
  Write("Music/SFX/Get.ogg", testing_support::OggBytes(tone, 1, 8000));
  // Same path as the Ogg file but 6 frames instead of 800, so the frame count tells which of the
  // two was loaded.
  Write("Music/SFX/Get.wav", WavBytes(Ramp(), 1, 8000, WavSamples::S16));
  Write("Music/SFX/Land.wav", WavBytes(Ramp(), 2, 8000, WavSamples::S16));
  // Twelve bytes that pass as a RIFF WAVE header with no chunk after it, so the reader gets as far
  // as looking for the fmt chunk.
  Write("Music/SFX/Broken.wav", "RIFF....WAVE");
  engine::ResourceStore store(root);
  engine::LogCapture log;
  auto get = store.LoadAsset<engine::AudioClip>("Music/SFX/Get");
  ASSERT_NE(get, nullptr);
  EXPECT_EQ(get->Frames(), 800);  // the .ogg, not the .wav
  EXPECT_EQ(get->Name(), "Music/SFX/Get");
  auto land = store.LoadAsset<engine::AudioClip>("Music/SFX/Land");
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(land->Channels(), 2);
  // Through the store a bad file gives a null pointer and a log line, where calling FromWav
  // directly throws.
  EXPECT_EQ(store.LoadAsset<engine::AudioClip>("Music/SFX/Broken"), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  // The line names the path that was asked for, and further on the actual file with the reader's
  // reason.
  EXPECT_NE(log.Errors()[0].find("RES: [Music/SFX/Broken] "), std::string::npos);
  EXPECT_NE(log.Errors()[0].find("Broken.wav: WAV: no fmt chunk"), std::string::npos) << log.Errors()[0];
}

}  // namespace
