/*
 * Turns the bytes of a RIFF WAVE file into interleaved 16-bit samples. DecodeWav walks the chunks,
 * hands the format chunk to ReadWavFormat and keeps a view of the data chunk, converting only
 * after the walk, so the two chunks may come in either order. ReadWavFormat rejects what the
 * converters cannot handle, and both converters rely on that instead of checking again.
 * WavSampleValue gives one sample as a float, while Sample gives the 16-bit value DecodeWav
 * stores.
 */
#include "engine/audio/wav_decode.h"

#include <algorithm>  // clamp
#include <cstdint>    // fixed-size fields
#include <cstring>    // memcpy of float samples
#include <string>     // messages

#include "engine/core/errors.h"  // FormatError

namespace engine {
namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

// Little-endian read; the caller makes sure four bytes exist at `at`. Going through uint8_t stops
// a byte of 0x80 or more from sign-extending over the others.
std::uint32_t U32(std::string_view b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t U16(std::string_view b, std::size_t at) {
  return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

// A chunk id as a message may show it: bytes that are not printable ASCII as '?'.
std::string PrintableId(std::string_view id) {
  std::string out(id);
  for (char& c : out)
    if (c < 0x20 || c > 0x7E) c = '?';
  return out;
}

using Format = WavFormat;

}  // namespace

WavFormat ReadWavFormat(std::string_view chunk) {
  if (chunk.size() < 16) throw FormatError("WAV: the fmt chunk is shorter than 16 bytes");
  Format f;
  f.tag = U16(chunk, 0);
  f.channels = U16(chunk, 2);
  f.rate = int(U32(chunk, 4));
  f.blockAlign = U16(chunk, 12);
  f.bits = U16(chunk, 14);
  if (f.tag == FormatExtensible) {
    // The real format is the first two bytes of the sub-format GUID, at offset 24.
    if (chunk.size() < 26) throw FormatError("WAV: the extensible fmt chunk is too short");
    // Replacing the tag here lets the checks below and both converters treat extensible files like
    // plain ones.
    f.tag = U16(chunk, 24);
  }
  if (f.tag != FormatPcm && f.tag != FormatFloat)
    throw FormatError("WAV: sample format " + std::to_string(f.tag) + " is neither PCM nor float");
  const bool bitsOk = f.tag == FormatFloat ? f.bits == 32 : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  if (!bitsOk) throw FormatError("WAV: " + std::to_string(f.bits) + "-bit samples are not supported");
  if (f.channels < 1) throw FormatError("WAV: no channels");
  // Samples must be packed without padding, since DecodeWav steps by sample width alone: 2
  // channels of 24 bits need a block of 6 bytes.
  if (f.blockAlign != f.channels * (f.bits / 8))
    throw FormatError("WAV: block size " + std::to_string(f.blockAlign) + " does not match " +
                      std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");
  return f;
}

// Expects a format that passed ReadWavFormat: any width other than 8, 16 or 24 is read as four
// bytes.
float WavSampleValue(const WavFormat& f, const char* p) {
  switch (f.bits) {
    // 8-bit samples are unsigned around 128: 0 gives -1 and 255 gives 127/128.
    case 8: return float(int(std::uint8_t(p[0])) - 128) / 128.0f;
    case 16: return float(std::int16_t(std::uint16_t(std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8))) / 32768.0f;
    case 24: {
      // The three bytes fill the top of the word so that the sample's sign bit becomes the word's:
      // 00 00 40 is 0x40000000, which gives 0.5.
      const std::int32_t v = std::int32_t(std::uint32_t(std::uint8_t(p[0])) << 8 | std::uint32_t(std::uint8_t(p[1])) << 16 |
                                          std::uint32_t(std::uint8_t(p[2])) << 24);
      return float(v) / 2147483648.0f;
    }
    default:
      if (f.tag == FormatFloat) {
        float v;
        std::memcpy(&v, p, 4);  // little-endian hosts only, as every target of the game is
        if (!(v == v)) return 0.0f;  // NaN plays as silence
        return std::clamp(v, -1.0f, 1.0f);
      }
      const std::int32_t v = std::int32_t(std::uint32_t(std::uint8_t(p[0])) | std::uint32_t(std::uint8_t(p[1])) << 8 |
                                          std::uint32_t(std::uint8_t(p[2])) << 16 | std::uint32_t(std::uint8_t(p[3])) << 24);
      return float(v) / 2147483648.0f;
  }
}

namespace {

std::int16_t Sample(const Format& f, const char* p) {
  switch (f.bits) {
    case 8: return std::int16_t((int(std::uint8_t(p[0])) - 128) * 256);
    case 16: return std::int16_t(std::uint16_t(std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8));
    // Keeps the upper two bytes and drops the lowest without rounding.
    case 24: return std::int16_t(std::uint16_t(std::uint8_t(p[1]) | std::uint8_t(p[2]) << 8));
    default:
      if (f.tag == FormatFloat) {
        float v;
        std::memcpy(&v, p, 4);  // little-endian hosts only, as every target of the game is
        if (!(v == v)) v = 0.0f;  // NaN plays as silence
        // Scaling by 32767 keeps 1.0 within 16 bits; -1.0 becomes -32767, and 0.5 is cut to 16383.
        return std::int16_t(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
      }
      return std::int16_t(std::uint16_t(std::uint8_t(p[2]) | std::uint8_t(p[3]) << 8));
  }
}

}  // namespace

Pcm DecodeWav(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    throw FormatError("WAV: not a RIFF WAVE file");
  Format format;
  bool haveFormat = false;
  std::string_view data;
  bool haveData = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint64_t size = U32(bytes, at + 4);
    const std::size_t body = at + 8;
    // The loop condition keeps body within the file, so this subtraction cannot wrap.
    if (size > bytes.size() - body)
      throw FormatError("WAV: chunk \"" + PrintableId(id) + "\" at byte " + std::to_string(at) +
                        " runs past the end of the file");
    const std::string_view chunk = bytes.substr(body, std::size_t(size));
    if (id == "fmt ") {
      format = ReadWavFormat(chunk);
      haveFormat = true;
    } else if (id == "data") {
      // A later data chunk replaces an earlier one, as with fmt.
      data = chunk;
      haveData = true;
    }
    at = body + std::size_t(size) + (size & 1);  // chunks are padded to an even size
  }
  if (!haveFormat) throw FormatError("WAV: no fmt chunk");
  if (!haveData) throw FormatError("WAV: no data chunk");
  Pcm pcm;
  pcm.channels = format.channels;
  pcm.sampleRate = format.rate;
  const std::size_t width = std::size_t(format.bits / 8);
  // Rounds down to whole frames: 10 bytes of 16-bit stereo hold 5 samples, of which 4 are kept.
  // ReadWavFormat has ruled out a zero width or channel count.
  const std::size_t count = data.size() / width / std::size_t(format.channels) * std::size_t(format.channels);
  pcm.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) pcm.samples[i] = Sample(format, data.data() + i * width);
  return pcm;
}

}  // namespace engine
