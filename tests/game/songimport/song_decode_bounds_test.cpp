// Song files as outside input: the decoders hold no more than the length limit's worth of
// samples whatever a file claims, check the limit before decoding where the file tells its
// length and while decoding where it does not, refuse a file larger than any song of the
// limit's length before reading it, refuse a rate the game does not play before any work,
// bring songs above 48 kHz down by a whole factor, low-passed, and name every kind of file
// they cannot use in one sentence. The limits here are seconds, not 20 minutes.
#include <gtest/gtest.h>

#include <cmath>   // sin, sqrt
#include <string>  // file bytes

#include "game/songimport/desktop/song_decode.h"
#include "game/support/song_files.h"

namespace decode_bounds {
namespace ts = testing_support;
using songimport::DecodedSong;
using songimport::DecodeLimits;
using songimport::DecodeSong;
using songimport::SongImportError;

constexpr int kRate = 8000;

std::vector<float> ToneOf(double hz, int rate, int channels, double seconds, float level = 0.5f) {
  std::vector<float> s;
  for (int i = 0; i < int(seconds * rate); ++i)
    for (int c = 0; c < channels; ++c) s.push_back(level * float(std::sin(2 * 3.14159265358979 * hz * i / rate)));
  return s;
}

double RmsOf(const std::vector<float>& v) {
  double sum = 0;
  for (float x : v) sum += double(x) * x;
  return v.empty() ? 0 : std::sqrt(sum / double(v.size()));
}

DecodeLimits Longest(double seconds) {
  DecodeLimits l;
  l.longestSeconds = seconds;
  return l;
}

std::string RefusalOf(const std::string& bytes, const DecodeLimits& limits = {}) {
  try {
    DecodeSong(bytes, limits);
  } catch (const SongImportError& e) {
    return e.what();
  }
  return "(decoded)";
}

// A FLAC file whose stream facts no longer tell its length (as a stream written on the fly).
std::string WithoutFlacLength(std::string flac) {
  flac[21] = char(std::uint8_t(flac[21]) & 0xF0);
  for (int i = 22; i < 26; ++i) flac[std::size_t(i)] = 0;
  return flac;
}

// A WAV file whose data chunk gives `size` (0xFFFFFFFF or 0, as tools writing to a pipe do).
std::string WithWavDataSize(std::string wav, std::uint32_t size) {
  for (int i = 0; i < 4; ++i) wav[std::size_t(40 + i)] = char((size >> (8 * i)) & 0xFF);
  return wav;
}

// Each page's stream serial number set to `serial` (a chained file's parts need their own).
std::string WithSerial(const std::string& ogg, std::uint32_t serial) {
  return ts::ChangeOggPages(ogg, [&](std::string& page, int) {
    for (int i = 0; i < 4; ++i) page[std::size_t(14 + i)] = char((serial >> (8 * i)) & 0xFF);
  });
}

TEST(SongDecodeBounds, TheLengthLimitStopsEveryFormatBeforeOrWhileDecoding) {
  const DecodeLimits two = Longest(2.0);
  const std::vector<float> three = ToneOf(440, kRate, 1, 3.0);
  const std::vector<float> silence(std::size_t(3 * kRate), 0.0f);
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"WAV", ts::WavBytes(three, 1, kRate), "The song lasts 3 s; a level takes at most 2 s of music."},
      {"streamed WAV", WithWavDataSize(ts::WavBytes(three, 1, kRate), 0xFFFFFFFF), "The song lasts 3 s;"},
      {"FLAC", ts::FlacBytes(three, 1, kRate), "The song lasts 3 s;"},
      // Constant frames pack minutes into a few bytes: only the decoding can tell.
      {"FLAC of constant frames, no length told", WithoutFlacLength(ts::FlacBytes(silence, 1, kRate)),
       "The song lasts more than 2 s; a level takes at most 2 s of music."},
      {"Ogg Vorbis", ts::OggBytes(three, 1, kRate), "The song lasts more than 2 s;"},
      {"MP3", ts::SilentMp3(100), "The song lasts more than 2 s;"},
      {"MP3 larger than 2 s can take", ts::SilentMp3(600),
       "The MP3 file is 0.3 MB, more than a song of 2 s can take (at most 0.2 MB)"},
  };
  for (const Case& c : cases) {
    const std::string error = RefusalOf(c.bytes, two);
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.what << ": " << error;
  }
  // Within the limit each decodes whole.
  EXPECT_NEAR(DecodeSong(ts::FlacBytes(three, 1, kRate), Longest(3.5)).Seconds(), 3.0, 0.01);
}

TEST(SongDecodeBounds, AClaimedLengthSizesNoBuffer) {
  // An Ogg Vorbis file whose last page claims a billion samples, and a WAV whose data chunk
  // claims the most a WAV can: the samples held are the song's, the room at most the limit's.
  const std::string ogg = ts::ChangeOggPages(ts::OggBytes(ToneOf(440, kRate, 1, 1.0), 1, kRate),
                                             [](std::string& page, int) {
                                               if (page[5] & 4)  // the last page
                                                 for (int i = 0; i < 8; ++i)
                                                   page[std::size_t(6 + i)] = char((1000000000ull >> (8 * i)) & 0xFF);
                                             });
  const DecodedSong song = DecodeSong(ogg, Longest(2.0));
  EXPECT_NEAR(song.Seconds(), 1.0, 0.05);
  EXPECT_LE(song.mono.capacity(), std::size_t(2.0 * kRate) + 2) << "room for the limit's worth at most";
  const DecodedSong wav = DecodeSong(WithWavDataSize(ts::WavBytes(ToneOf(440, kRate, 1, 1.0), 1, kRate), 0xFFFFFFFF));
  EXPECT_NEAR(wav.Seconds(), 1.0, 0.001) << "a streamed WAV is read to the end of the file";
  const DecodedSong empty = DecodeSong(WithWavDataSize(ts::WavBytes(ToneOf(440, kRate, 1, 1.0), 1, kRate), 0));
  EXPECT_NEAR(empty.Seconds(), 1.0, 0.001) << "so is one whose data size is 0";
}

TEST(SongDecodeBounds, ARateTheGameDoesNotPlayIsRefusedBeforeDecoding) {
  const std::string ogg8k = ts::OggBytes(ToneOf(440, kRate, 1, 1.0), 1, kRate);
  // The Vorbis identification header's rate, in the first page, set to 4000 Hz.
  const std::string ogg4k = ts::ChangeOggPages(ogg8k, [](std::string& page, int index) {
    if (index == 0)
      for (int i = 0; i < 4; ++i) page[std::size_t(28 + 12 + i)] = char((4000 >> (8 * i)) & 0xFF);
  });
  struct Case {
    std::string bytes;
    std::string says;
  };
  const Case cases[] = {
      {ts::WavBytes(std::vector<float>(100, 0.1f), 1, 100),
       "The WAV file's sample rate is 100 Hz; the game plays songs at 8000 to 192000 Hz."},
      {ts::WavBytes(std::vector<float>(1000, 0.1f), 1, 384000),
       "The WAV file's sample rate is 384000 Hz; the game plays songs at 8000 to 192000 Hz."},
      {ogg4k, "The Ogg Vorbis file's sample rate is 4000 Hz; the game plays songs at 8000 to 192000 Hz."},
  };
  for (const Case& c : cases) EXPECT_EQ(RefusalOf(c.bytes), c.says);
}

TEST(SongDecodeBounds, SongsAbove48kHzAreKeptAtAWholeFractionLowPassed) {
  struct Case {
    int rate;
    double hz;
    int kept;
    double rms;  // of the samples kept
  };
  const Case cases[] = {
      {44100, 440, 44100, 0.354}, {48000, 440, 48000, 0.354},  {96000, 440, 48000, 0.354},
      {192000, 440, 48000, 0.354}, {88200, 1000, 44100, 0.354}, {96000, 30000, 48000, 0.0},  // above the kept rate's half: gone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, a tone of " + std::to_string(c.hz) + " Hz");
    const DecodedSong song = DecodeSong(ts::WavBytes(ToneOf(c.hz, c.rate, 2, 1.0), 2, c.rate));
    EXPECT_EQ(song.fileRate, c.rate);
    EXPECT_EQ(song.sampleRate, c.kept);
    EXPECT_NEAR(song.Seconds(), 1.0, 0.001);
    EXPECT_NEAR(RmsOf(song.mono), c.rms, 0.01);
  }
}

TEST(SongDecodeBounds, OggFilesOfEveryKindAreReadOrNamed) {
  const std::string part = ts::OggBytes(ToneOf(440, kRate, 2, 1.0), 2, kRate);
  const DecodedSong one = DecodeSong(part);
  EXPECT_EQ(one.parts, 1);
  EXPECT_TRUE(one.playsAsItIs) << "a stereo Ogg Vorbis file is kept as it is";

  const DecodedSong chained = DecodeSong(part + WithSerial(ts::OggBytes(ToneOf(660, kRate, 1, 2.0), 1, kRate), 77));
  EXPECT_EQ(chained.parts, 2);
  EXPECT_NEAR(chained.Seconds(), 3.0, 0.05) << "both parts, one after the other";
  EXPECT_FALSE(chained.playsAsItIs) << "the game's reader plays only the first part";

  const DecodedSong many = DecodeSong(ts::OggBytes(ToneOf(440, kRate, 32, 1.0), 32, kRate));
  EXPECT_EQ(many.channels, 32);
  EXPECT_NEAR(RmsOf(many.mono), 0.354, 0.02) << "32 channels mixed down";
  EXPECT_FALSE(many.playsAsItIs) << "the game plays mono and stereo only";

  auto stream = [](const std::string& first) {
    return ts::OggPage(2, 0, 1, 0, first) + ts::OggPage(4, 960, 1, 1, std::string(40, 'x'));
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string says;
  };
  const Case cases[] = {
      {"Opus", stream(std::string("OpusHead\x01\x02\x38\x01\x80\xBB\0\0\0\0\0", 19)),
       "The file is Ogg Opus, which this game cannot import; save the song as Ogg Vorbis, FLAC, WAV or MP3 and import "
       "that."},
      {"FLAC in Ogg", stream(std::string("\x7F" "FLAC\x01\x00\x00\x01", 9) + "fLaC"),
       "The file is FLAC inside an Ogg container"},
      {"Theora", stream(std::string("\x80theora\x03\x02", 9)), "The file is an Ogg video (Theora)"},
      {"a video with its sound",
       ts::OggPage(2, 0, 1, 0, std::string("\x80theora\x03\x02", 9)) + ts::OggPage(2, 0, 2, 0, "\x01vorbis"),
       "The file is an Ogg video (Theora)"},
      {"parts at different rates", part + WithSerial(ts::OggBytes(ToneOf(440, 11025, 1, 1.0), 1, 11025), 9),
       "The chained Ogg Vorbis file's parts are at different sample rates (8000 and 11025 Hz); save it as one song "
       "and import that."},
      {"cut short", part.substr(0, part.size() - 10), "The Ogg Vorbis file is damaged or cut short"},
  };
  for (const Case& c : cases) {
    const std::string error = RefusalOf(c.bytes);
    EXPECT_EQ(error.substr(0, c.says.size()), c.says) << c.what << ": " << error;
  }
}

TEST(SongDecodeBounds, WavSentencesShowNoRawBytes) {
  std::string wav = ts::WavBytes(ToneOf(440, kRate, 1, 0.1), 1, kRate);
  wav.replace(36, 4, std::string("\x01\x02\x7F\xFF", 4));  // the data chunk's id, now no id at all
  const std::string error = RefusalOf(wav);
  EXPECT_NE(error.find("WAV file is damaged"), std::string::npos) << error;
  for (char c : error) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(std::uint8_t(c)) << " in: " << error;
}

}  // namespace decode_bounds
