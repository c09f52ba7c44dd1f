// WAV decoding: a RIFF WAVE file's sample data as 16-bit samples; the format chunk's reading
// and one sample's value for readers that walk a file themselves (the song import).
//
// Does: read the "fmt " and "data" chunks (others are skipped) of PCM 8, 16, 24 and 32-bit
// integer and 32-bit float files, plain or WAVE_FORMAT_EXTENSIBLE; keep every channel.
// Does not: resample, mix channels down or read compressed formats. Every fault (not RIFF,
// a chunk running past the end, an unknown format, no data) raises FormatError saying which.
#pragma once

#include <cstdint>      // the format tag
#include <string_view>  // file bytes

#include "engine/audio/pcm.h"  // the result

namespace engine {

Pcm DecodeWav(std::string_view bytes);

// What a WAV file's "fmt " chunk says its samples are (the real format of an extensible one).
struct WavFormat {
  std::uint16_t tag = 0;  // 1 PCM, 3 float
  int channels = 0;
  int rate = 0;
  int bits = 0;
  int blockAlign = 0;  // bytes a frame
};
// Reads the chunk's body; raises FormatError for a format DecodeWav does not read.
WavFormat ReadWavFormat(std::string_view chunk);
// The sample at `p` (bits / 8 bytes of a frame) as -1..1.
float WavSampleValue(const WavFormat& format, const char* p);

}  // namespace engine
