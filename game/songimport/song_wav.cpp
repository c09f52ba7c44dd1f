#include "game/songimport/song_wav.h"

#include <algorithm>  // clamp
#include <cmath>      // lround
#include <cstdint>    // sample and header fields
#include <fstream>    // the file

#include "game/songimport/song_import_error.h"  // a file that cannot be written

namespace songimport {
namespace {

void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

std::string WavHeader(std::size_t samples, int sampleRate) {
  const std::uint32_t dataBytes = std::uint32_t(samples * 2);
  std::string out;
  out += "RIFF";
  PutLe(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);                             // the format chunk's size
  PutLe(out, 1, 2);                              // PCM
  PutLe(out, 1, 2);                              // one channel
  PutLe(out, std::uint32_t(sampleRate), 4);
  PutLe(out, std::uint32_t(sampleRate) * 2, 4);  // bytes a second
  PutLe(out, 2, 2);                              // bytes a frame
  PutLe(out, 16, 2);                             // bits a sample
  out += "data";
  PutLe(out, dataBytes, 4);
  return out;
}

void PutSamples(char* at, std::span<const float> mono) {
  for (float v : mono) {
    const auto s = std::uint16_t(std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    *at++ = char(s & 0xFF);
    *at++ = char(s >> 8);
  }
}

}  // namespace

std::string MonoWavBytes(std::span<const float> mono, int sampleRate) {
  std::string out = WavHeader(mono.size(), sampleRate);
  // The samples straight into their place: a byte at a time through the string costs seconds
  // for a long song in the browser.
  const std::size_t at = out.size();
  out.resize(at + mono.size() * 2);
  PutSamples(out.data() + at, mono);
  return out;
}

void WriteMonoWav(std::span<const float> mono, int sampleRate, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << WavHeader(mono.size(), sampleRate);
  std::string block;
  constexpr std::size_t kBlock = 1 << 16;
  for (std::size_t at = 0; at < mono.size() && out; at += kBlock) {
    const std::span<const float> part = mono.subspan(at, std::min(kBlock, mono.size() - at));
    block.resize(part.size() * 2);
    PutSamples(block.data(), part);
    out.write(block.data(), std::streamsize(block.size()));
  }
  if (!out.flush()) throw SongImportError("Could not write " + file.string() + ".");
}

}  // namespace songimport
