// Decoding a song file for import: each format decodes to one channel at its own rate with the
// sound kept, whatever the file's name; damaged, cut and foreign files give one clear sentence.
#include <gtest/gtest.h>

#include <cmath>   // sin, sqrt
#include <string>  // file bytes

#include "game/support/song_files.h"
#include "game/songimport/desktop/song_decode.h"
#include "game/songimport/song_wav.h"
#include "engine/audio/wav_decode.h"

using namespace songimport;

namespace {

// One second of a 440 Hz tone in both channels, at half strength.
std::vector<float> Tone(int rate, int channels) {
  std::vector<float> s;
  // One value per channel for each moment, so the samples are interleaved and the vector holds
  // rate * channels floats. Both channels carry the same value, which lets a mix to mono keep the
  // level.
  for (int i = 0; i < rate; ++i)
    for (int c = 0; c < channels; ++c) s.push_back(0.5f * float(std::sin(2 * 3.14159265 * 440.0 * i / rate)));
  return s;
}

// Root of the mean square, a measure of loudness that does not depend on length. An empty vector
// gives 0 instead of dividing 0 by 0.
double Rms(const std::vector<float>& v) {
  double sum = 0;
  for (float x : v) sum += double(x) * x;
  return v.empty() ? 0 : std::sqrt(sum / double(v.size()));
}

// Only SongImportError is turned into text; another exception escapes and fails the test.
// "(decoded)" holds none of the phrases the cases look for, so a faulty file that decodes fails
// its case too.
std::string ErrorOf(const std::string& bytes) {
  try {
    DecodeSong(bytes);
  } catch (const SongImportError& e) {
    return e.what();
  }
  return "(decoded)";
}

}  // namespace

TEST(SongDecode, EachFormatDecodesToMonoAtItsRate) {
  struct Case {
    SongFormat format;
    int rate, channels;
    std::string bytes;
  };
  // No rate here is above 48000 Hz, so each must come back unchanged. MP3 has its own test because
  // its helper makes silence, which has no tone to measure.
  const Case cases[] = {
      {SongFormat::Wav, 22050, 2, testing_support::WavBytes(Tone(22050, 2), 2, 22050)},
      {SongFormat::Wav, 8000, 1, testing_support::WavBytes(Tone(8000, 1), 1, 8000)},
      {SongFormat::Ogg, 44100, 2, testing_support::OggBytes(Tone(44100, 2), 2, 44100)},
      {SongFormat::Flac, 48000, 2, testing_support::FlacBytes(Tone(48000, 2), 2, 48000)},
      {SongFormat::Flac, 16000, 1, testing_support::FlacBytes(Tone(16000, 1), 1, 16000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FormatName(c.format)) + " at " + std::to_string(c.rate));
    EXPECT_EQ(SniffFormat(c.bytes), c.format);
    const DecodedSong song = DecodeSong(c.bytes);
    EXPECT_EQ(song.format, c.format);
    EXPECT_EQ(song.sampleRate, c.rate);
    EXPECT_EQ(song.channels, c.channels);
    EXPECT_NEAR(song.Seconds(), 1.0, 0.01);
    // A sine of peak 0.5 has an RMS of 0.5 / sqrt(2), about 0.354. Adding the two equal channels
    // without halving would give about 0.707 and fail.
    EXPECT_NEAR(Rms(song.mono), 0.5 / std::sqrt(2.0), 0.02) << "the tone is kept, mixed down";
  }
}

TEST(SongDecode, Mp3FramesDecodeToTheirLength) {
  const std::string bytes = testing_support::SilentMp3(100);
  EXPECT_EQ(SniffFormat(bytes), SongFormat::Mp3);
  // The tag is a bare ten-byte header whose size field is zero, so the frames follow at once. The
  // explicit 10 keeps the zero bytes, at which a plain C string would end.
  EXPECT_EQ(SniffFormat(std::string("ID3\x04\x00\x00\x00\x00\x00\x00", 10) + bytes), SongFormat::Mp3) << "behind an empty tag";
  const DecodedSong song = DecodeSong(bytes);
  EXPECT_EQ(song.sampleRate, 44100);
  EXPECT_EQ(song.channels, 2);
  // 100 frames of 1152 samples make 115200; two frames either way are allowed for what a decoder
  // drops or adds at the ends.
  EXPECT_NEAR(double(song.mono.size()), 100.0 * 1152, 2 * 1152);
  EXPECT_EQ(Rms(song.mono), 0.0);
}

TEST(SongDecode, FaultsGiveOneClearSentence) {
  // Whole files at an accepted rate, so the cuts below are their only fault.
  const std::string wav = testing_support::WavBytes(Tone(8000, 1), 1, 8000);
  const std::string ogg = testing_support::OggBytes(Tone(8000, 1), 1, 8000);
  const std::string flac = testing_support::FlacBytes(Tone(8000, 1), 1, 8000);
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"empty", "", "not a sound file"},
      {"text", "level,roadName,songName,musicName\n", "not a sound file"},
      {"picture", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, 'x'), "not a sound file"},
      {"cut WAV", wav.substr(0, wav.size() / 2), "WAV file is damaged or cut short"},
      {"cut Ogg Vorbis", ogg.substr(0, ogg.size() - 100), "Ogg Vorbis file is damaged or cut short"},
      {"cut FLAC", flac.substr(0, flac.size() / 2), "FLAC file is damaged or cut short"},
      {"FLAC header only", flac.substr(0, 60), "FLAC file is damaged or cut short"},
      {"MP3 frame of noise", std::string("\xFF\xFB\x90\x00", 4) + std::string(40, '\x55'), "MP3"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.bytes);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line";
  }
}

// A song stored where no encoder is built: the game's own WAV reader gets the samples back at
// full scale, values beyond it clipped.
TEST(SongWav, MonoSamplesComeBackThroughTheGamesWavReader) {
  const std::vector<float> mono = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f};
  const engine::Pcm pcm = engine::DecodeWav(MonoWavBytes(mono, 22050));
  EXPECT_EQ(pcm.channels, 1);
  EXPECT_EQ(pcm.sampleRate, 22050);
  // Full scale is 32767 on both sides: 0.5 gives 16383.5, rounded to 16384, while 1.7 and -3.0 are
  // held to 32767 and -32767.
  EXPECT_EQ(pcm.samples, (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767, 32767, -32767}));
  EXPECT_EQ(DecodeSong(MonoWavBytes(mono, 22050)).format, SongFormat::Wav) << "and the import reads it as WAV";
}
