// WAV decoding: a RIFF WAVE file's sample data as 16-bit samples.
//
// Does: read the "fmt " and "data" chunks (others are skipped) of PCM 8, 16, 24 and 32-bit
// integer and 32-bit float files, plain or WAVE_FORMAT_EXTENSIBLE; keep every channel.
// Does not: resample, mix channels down or read compressed formats. Every fault (not RIFF,
// a chunk running past the end, an unknown format, no data) raises FormatError saying which.
#pragma once

#include <string_view>  // file bytes

#include "engine/audio/pcm.h"  // the result

namespace engine {

Pcm DecodeWav(std::string_view bytes);

}  // namespace engine
