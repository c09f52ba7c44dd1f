// Encodes rendered samples to an Ogg Vorbis file with libvorbis's encoder.
#pragma once

#include <filesystem>  // output file
#include <functional>  // progress
#include <span>        // samples

#include "tools/content/synth.h"

namespace content {

// Writes `audio` to `file` (quality 0..1, about 0.4 is transparent enough for the game's mix).
// Raises std::runtime_error naming the file when the encoder or the file fails.
void WriteOgg(const Audio& audio, const std::filesystem::path& file, float quality = 0.4f);
// The same from interleaved samples the caller keeps (no copy is made); `progress` is told the
// share encoded now and then.
void WriteOgg(std::span<const float> samples, int channels, int rate, const std::filesystem::path& file,
              float quality = 0.4f, const std::function<void(double)>& progress = {});

}  // namespace content
