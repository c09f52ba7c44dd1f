/*
 * Makes songs and encoded sound files in memory for tests. A synthesised song is a run of float
 * samples, which the WAV, Ogg and FLAC functions turn into 16-bit or compressed file bytes; the
 * two encoders write to a scratch folder that is read back and deleted. MP3 frames and Ogg pages
 * are put together byte by byte, and each Ogg page gets its checksum last, once its other bytes
 * are settled.
 */
#include "game/support/song_files.h"

#include <FLAC/stream_encoder.h>  // FLAC fixtures

#include <algorithm>  // clamp
#include <atomic>     // unique folder names
#include <cmath>      // sin, exp
#include <cstdint>    // sample words
#include <fstream>    // reading written files
#include <sstream>    // file text
#include <stdexcept>  // encoder failures
#include <unistd.h>   // getpid

#include "game/songimport/desktop/ogg_writer.h"  // Ogg Vorbis fixtures

namespace testing_support {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Lowest byte first, as WAV and Ogg store numbers: 0x0102 in 2 bytes is appended as 02 01.
void Put(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// Clamped before scaling, since 1.5 would otherwise overflow 16 bits; the result stays within
// -32767 to 32767.
std::int16_t Word(float v) { return std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

}  // namespace

std::vector<float> BeatSong(double bpm, double seconds, int rate, double firstBeat) {
  std::vector<float> out(std::size_t(seconds * rate), 0.0f);
  const double beat = 60.0 / bpm;
  // Voices are added, so they may overlap. Each is given the seconds since its own start; one
  // starting before 0 is heard from partway in, and one running past the end is cut off.
  auto add = [&](double at, double length, auto voice) {
    const std::size_t from = std::size_t(std::max(0.0, at) * rate);
    const std::size_t to = std::min(out.size(), std::size_t((at + length) * rate));
    for (std::size_t i = from; i < to; ++i) out[i] += float(voice((double(i) / rate) - at));
  };
  const int notes[8] = {0, 3, 7, 5, 10, 7, 3, 5};
  int n = 0;
  for (double t = firstBeat; t < seconds; t += beat, ++n) {
    // A drum hit: a falling sine with a click.
    add(t, 0.25, [](double x) { return 0.8 * std::exp(-x * 18) * std::sin(2 * kPi * (55 + 90 * std::exp(-x * 30)) * x); });
    // A hat between the beats: a short burst of a high tone.
    add(t + beat / 2, 0.04, [](double x) { return 0.1 * std::exp(-x * 90) * std::sin(2 * kPi * 7000 * x); });
    // A melody note on every second beat, 1.5 beats long, so it ends before the next. The table
    // holds semitones above 440 Hz: at n = 2 the entry is 3, giving about 523 Hz.
    if (n % 2 == 0) {
      const double f = 440.0 * std::pow(2.0, notes[(n / 2) % 8] / 12.0);
      add(t, beat * 1.5, [f](double x) { return 0.2 * std::exp(-x * 3) * std::sin(2 * kPi * f * x); });
    }
  }
  // Voices sounding together can add up to more than 1.
  for (float& v : out) v = std::clamp(v, -1.0f, 1.0f);
  return out;
}

std::string WavBytes(const std::vector<float>& samples, int channels, int rate) {
  std::string out = "RIFF";
  const std::uint32_t data = std::uint32_t(samples.size() * 2);
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of header follow, then the data.
  // Three samples make 6 data bytes, a size of 42 and a file of 50.
  Put(out, 36 + data, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);
  Put(out, 1, 2);
  Put(out, std::uint32_t(channels), 2);
  Put(out, std::uint32_t(rate), 4);
  Put(out, std::uint32_t(rate * channels * 2), 4);
  Put(out, std::uint32_t(channels * 2), 2);
  Put(out, 16, 2);
  out += "data";
  Put(out, data, 4);
  for (float v : samples) Put(out, std::uint16_t(Word(v)), 2);
  return out;
}

std::string OggBytes(const std::vector<float>& samples, int channels, int rate) {
  ScratchFolder folder("ogg");
  content::WriteOgg(samples, channels, rate, folder.Path() / "song.ogg");
  return ReadBytes(folder.Path() / "song.ogg");
}

std::string FlacBytes(const std::vector<float>& samples, int channels, int rate) {
  ScratchFolder folder("flac");
  const auto file = folder.Path() / "song.flac";
  FLAC__StreamEncoder* enc = FLAC__stream_encoder_new();
  FLAC__stream_encoder_set_channels(enc, unsigned(channels));
  FLAC__stream_encoder_set_bits_per_sample(enc, 16);
  FLAC__stream_encoder_set_sample_rate(enc, unsigned(rate));
  if (FLAC__stream_encoder_init_file(enc, file.string().c_str(), nullptr, nullptr) != FLAC__STREAM_ENCODER_INIT_STATUS_OK)
    throw std::runtime_error("the FLAC encoder did not start");
  std::vector<FLAC__int32> words(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) words[i] = Word(samples[i]);
  // The encoder counts samples per channel: 8 interleaved values in stereo are passed as 4.
  FLAC__stream_encoder_process_interleaved(enc, words.data(), unsigned(samples.size() / std::size_t(channels)));
  // Finishing writes out the last block and closes the file, so it must come before the read.
  FLAC__stream_encoder_finish(enc);
  FLAC__stream_encoder_delete(enc);
  return ReadBytes(file);
}

// A frame's length is 144 * 128000 / 44100, rounded down to 417 as no padding is set. Each holds
// 1152 samples, so 100 frames last about 2.6 seconds.
std::string SilentMp3(int frames) {
  // MPEG-1 layer III, no checksum, 128 kbit/s, 44100 Hz, stereo: 417 bytes a frame. Side
  // information and main data of zeros decode to silence.
  std::string frame(417, '\0');
  frame[0] = char(0xFF);
  frame[1] = char(0xFB);
  frame[2] = char(0x90);
  frame[3] = char(0x00);
  std::string out;
  for (int i = 0; i < frames; ++i) out += frame;
  return out;
}

namespace {

std::uint32_t OggCrc(const std::string& page) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    // The checksum's own four bytes count as zero, so a page gives the same result whether the
    // field is blank or holds an old value.
    const std::uint8_t byte = (i >= 22 && i < 26) ? 0 : std::uint8_t(page[i]);
    crc ^= std::uint32_t(byte) << 24;
    for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

void SetCrc(std::string& page) {
  const std::uint32_t crc = OggCrc(page);
  for (int i = 0; i < 4; ++i) page[std::size_t(22 + i)] = char((crc >> (8 * i)) & 0xFF);
}

}  // namespace

// Makes one page holding the body as a single finished packet. The segment count is one byte, so
// the body can have at most 65024 bytes.
std::string OggPage(std::uint8_t flags, std::uint64_t granule, std::uint32_t serial, std::uint32_t sequence,
                    const std::string& body) {
  std::string page = "OggS";
  page += '\0';
  page += char(flags);
  Put(page, std::uint32_t(granule), 4);
  Put(page, std::uint32_t(granule >> 32), 4);
  Put(page, serial, 4);
  Put(page, sequence, 4);
  // Room for the checksum, filled in by SetCrc at the end.
  Put(page, 0, 4);
  std::string lacing;
  std::size_t left = body.size();
  // A packet ends at the first length below 255: 600 bytes give 255, 255, 90, while 510 give 255,
  // 255, 0 and an empty body a single 0.
  do {
    const std::size_t lace = std::min<std::size_t>(left, 255);
    lacing += char(lace);
    left -= lace;
    if (lace < 255) break;
  } while (true);
  page += char(lacing.size());
  page += lacing + body;
  SetCrc(page);
  return page;
}

std::string ChangeOggPages(const std::string& file, const std::function<void(std::string& page, int index)>& change) {
  std::string out;
  std::size_t at = 0;
  for (int index = 0; at + 27 <= file.size(); ++index) {
    const std::size_t segments = std::uint8_t(file[at + 26]);
    // A page is 27 bytes, its segment table and the bytes that table adds up to: entries 255 and
    // 90 make 27 + 2 + 345 = 374.
    std::size_t length = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i) length += std::uint8_t(file[at + 27 + i]);
    std::string page = file.substr(at, length);
    change(page, index);
    SetCrc(page);
    out += page;
    // Steps by the length read from the file, so a change may grow or shrink its page without
    // losing the next one.
    at += length;
  }
  return out;
}

engine::AppPaths GamePaths(const std::filesystem::path& data) {
  engine::AppPaths p;
  p.assets = BEATSKATE_SOURCE_ASSETS;
  p.generatedAssets = BEATSKATE_GENERATED_ASSETS;
  p.streamingAssets = p.assets / "streaming";
  p.persistentData = data;
  return p;
}

ScratchFolder::ScratchFolder(const std::string& what) {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("beatskate-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // With an error code a failed deletion is ignored; an exception leaving a destructor would end
  // the test program.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support
