/*
 * Makes audio test data in memory: float signals, the WAV and Ogg Vorbis files that hold them, and
 * repaired page checksums for Ogg data a test has altered. Signals from Noise or Tone are
 * interleaved floats, which ToInt16, WavBytes and OggBytes take as input. Apart from these,
 * WaveOutputFile sets up a config file and an environment variable for the whole process, so it
 * must run before the first device call.
 */
#include "engine/support/sound_fixtures.h"

#include <algorithm>  // clamp, min
#include <cmath>      // sin, lround
#include <cstdlib>    // setenv, atexit
#include <cstring>    // memcpy of floats
#include <fstream>    // the driver's config file
#include <random>     // noise
#include <stdexcept>  // encoder failures
#include <string>     // file names
#include <unistd.h>   // getpid

#include <vorbis/vorbisenc.h>  // the encoder

namespace testing_support {
namespace {

// Appends the low bytes of v, lowest first: 0xFFFE in 2 bytes gives FE FF. For a negative number
// cast to unsigned, dropping the high bytes keeps the two's complement form. At most 4 bytes make
// sense, since v has 32 bits.
void Put(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::vector<float> Noise(std::size_t count, float amplitude, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> d(0.3f, 1.0f);
  std::vector<float> out(count);
  // One draw gives a size from 0.3 to 1 and another gives the sign, so no sample is near silence:
  // amplitude 0.5 gives sizes from 0.15 to 0.5.
  for (std::size_t i = 0; i < count; ++i) out[i] = amplitude * d(gen) * ((gen() & 1) ? 1.0f : -1.0f);
  return out;
}

std::vector<float> Tone(double hz, int rate, std::size_t frames, int channels, float amplitude) {
  std::vector<float> out(frames * std::size_t(channels));
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      out[i * std::size_t(channels) + std::size_t(c)] = amplitude * float(std::sin(6.283185307179586 * hz * double(i) / rate));
  return out;
}

std::vector<std::int16_t> ToInt16(const std::vector<float>& samples) {
  std::vector<std::int16_t> out(samples.size());
  // The cast cuts towards zero, whereas WavBytes rounds: 0.5 becomes 16383 here and 16384 there,
  // so comparisons between the two need a tolerance of one step.
  for (std::size_t i = 0; i < samples.size(); ++i) out[i] = std::int16_t(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
  return out;
}

std::string WavBytes(const std::vector<float>& samples, int channels, int rate, WavSamples kind, bool extensible) {
  const int bits = kind == WavSamples::U8 ? 8 : kind == WavSamples::S16 ? 16 : kind == WavSamples::S24 ? 24 : 32;
  // S32 and F32 both have 32 bits, so this tag alone tells a reader whether the samples are
  // integers or floats.
  const std::uint16_t tag = kind == WavSamples::F32 ? 3 : 1;
  std::string data;
  for (float f : samples) {
    const float v = std::clamp(f, -1.0f, 1.0f);
    switch (kind) {
      // 8-bit WAV samples are unsigned around 128: -1 gives 1, 0 gives 128 and 1 gives 255.
      case WavSamples::U8: Put(data, std::uint32_t(std::lround(v * 127.0f) + 128), 1); break;
      case WavSamples::S16: Put(data, std::uint32_t(std::int32_t(std::lround(v * 32767.0f))), 2); break;
      case WavSamples::S24: Put(data, std::uint32_t(std::int32_t(std::lround(v * 8388607.0f))), 3); break;
      // The product is made in double because a float cannot hold 2147483647; it would round to
      // 2147483648, and full scale would overflow the 32-bit integer.
      case WavSamples::S32: Put(data, std::uint32_t(std::int32_t(std::lround(double(v) * 2147483647.0))), 4); break;
      case WavSamples::F32: {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        Put(data, u, 4);
        break;
      }
    }
  }
  std::string fmt;
  Put(fmt, extensible ? 0xFFFEu : tag, 2);
  Put(fmt, std::uint32_t(channels), 2);
  Put(fmt, std::uint32_t(rate), 4);
  Put(fmt, std::uint32_t(rate * channels * bits / 8), 4);
  Put(fmt, std::uint32_t(channels * bits / 8), 2);
  Put(fmt, std::uint32_t(bits), 2);
  if (extensible) {
    // The 22 bytes are 2 for the valid bits, 4 for the speaker mask and 16 for the GUID.
    Put(fmt, 22, 2);                  // extra bytes
    Put(fmt, std::uint32_t(bits), 2);  // valid bits
    Put(fmt, channels == 2 ? 3u : 4u, 4);  // speaker mask
    Put(fmt, tag, 2);                 // the sub-format GUID, starting with the format tag
    // The explicit length is needed because the bytes contain zeros, at which a plain C string
    // would end. With the 2-byte tag they make up the 16-byte GUID.
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  std::string out = "RIFF";
  // Counts everything after this field: "WAVE", the 12-byte LIST chunk, two chunk headers, both
  // bodies and the pad byte. Three U8 samples in the plain format give 4 + 12 + 8 + 16 + 8 + 3 + 1
  // = 52. A chunk added below must be added here too.
  Put(out, std::uint32_t(4 + 12 + 8 + fmt.size() + 8 + data.size() + (data.size() & 1)), 4);
  out += "WAVE";
  out += "LIST";  // a chunk the reader must skip
  Put(out, 4, 4);
  out += "INFO";
  out += "fmt ";
  Put(out, std::uint32_t(fmt.size()), 4);
  out += fmt;
  out += "data";
  Put(out, std::uint32_t(data.size()), 4);
  out += data;
  // Chunks start on even offsets, so odd data gets a pad byte, which the data chunk's own size
  // leaves out.
  if (data.size() & 1) out.push_back('\0');
  return out;
}

std::string OggBytes(const std::vector<float>& samples, int channels, int rate) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) throw std::runtime_error("vorbis: format refused");
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 7);
  std::string out;
  ogg_page page;
  auto write = [&] { out.append(reinterpret_cast<char*>(page.header), std::size_t(page.header_len)).append(reinterpret_cast<char*>(page.body), std::size_t(page.body_len)); };
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  // The three Vorbis headers are flushed out before any audio goes in, because audio has to begin
  // on a fresh page.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page) != 0) write();
  const std::size_t frames = samples.size() / std::size_t(channels);
  bool eos = false;
  for (std::size_t at = 0; !eos;) {
    // 10000 frames go in as 4096, 4096, 1808 and then 0. The zero-length write tells the encoder
    // that the input has ended, so that it can release its last blocks.
    const std::size_t n = std::min<std::size_t>(4096, frames - at);
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&dsp, int(n));
      // The encoder wants one array per channel, so the interleaved input is split up here.
      for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = samples[(at + i) * std::size_t(channels) + std::size_t(c)];
      vorbis_analysis_wrote(&dsp, int(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          write();
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    // Ends the loop even if no page marked as the last was seen, after writing out whatever the
    // stream still holds.
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&stream, &page) != 0) write();
      eos = true;
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

void FixOggChecksums(std::string& ogg) {
  for (std::size_t at = 0; at + 27 <= ogg.size() && ogg.compare(at, 4, "OggS") == 0;) {
    const std::size_t segments = std::uint8_t(ogg[at + 26]);
    std::size_t length = 27 + segments;
    // A page is 27 fixed bytes, its segment table and the sum of the table's entries: entries 255
    // and 10 give 27 + 2 + 265 = 294. The bound on i keeps a table that is cut short from being
    // read past the end.
    for (std::size_t i = 0; i < segments && at + 27 + i < ogg.size(); ++i) length += std::uint8_t(ogg[at + 27 + i]);
    if (at + length > ogg.size()) return;
    // The checksum is defined over the page with its own field zeroed. This comes after the length
    // check, so a truncated page is left untouched.
    for (std::size_t i = 22; i < 26; ++i) ogg[at + i] = '\0';
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
      crc ^= std::uint32_t(std::uint8_t(ogg[at + i])) << 24;
      // Ogg's CRC takes the highest bit first, starts at zero and has no final inversion, so
      // zlib's crc32 would give other values.
      for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (std::size_t i = 0; i < 4; ++i) ogg[at + 22 + i] = char((crc >> (8 * i)) & 0xFF);
    at += length;
  }
}

std::filesystem::path WaveOutputFile() {
  static std::filesystem::path conf;
  static const std::filesystem::path out = [] {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string stem = "beatskate-al-" + std::to_string(::getpid());
    conf = dir / (stem + ".conf");
    // atexit takes a plain function pointer, so the lambda cannot capture, which is why conf is
    // static. As conf was constructed before this call, the handler runs before it is destroyed.
    std::atexit([] { std::filesystem::remove(conf); });
    // The temporary stream closes at the end of this statement, so the config is on disk before
    // the variable names it.
    std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << (dir / (stem + ".wav")).string() << "\n";
    ::setenv("ALSOFT_CONF", conf.string().c_str(), 1);
    return dir / (stem + ".wav");
  }();
  return out;
}

}  // namespace testing_support
