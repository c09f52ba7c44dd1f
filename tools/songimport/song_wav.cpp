#include "tools/songimport/song_wav.h"

#include <algorithm>  // clamp
#include <cmath>      // lround
#include <cstdint>    // sample and header fields

namespace songimport {
namespace {

void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string MonoWavBytes(std::span<const float> mono, int sampleRate) {
  const std::uint32_t dataBytes = std::uint32_t(mono.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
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
  // The samples straight into their place: a byte at a time through the string costs seconds
  // for a long song in the browser.
  std::size_t at = out.size();
  out.resize(at + dataBytes);
  for (float v : mono) {
    const auto s = std::uint16_t(std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    out[at++] = char(s & 0xFF);
    out[at++] = char(s >> 8);
  }
  return out;
}

}  // namespace songimport
