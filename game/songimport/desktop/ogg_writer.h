// Encodes samples to an Ogg Vorbis file with libvorbis's encoder (the desktop's): an imported
// song as the game plays it, and the songs and sounds the build renders from their scores.
#pragma once

#include <filesystem>  // output file
#include <functional>  // progress
#include <span>        // samples

namespace content {

// Writes interleaved samples the caller keeps (no copy is made) to `file` (quality 0..1, about
// 0.4 is transparent enough for the game's mix); `progress` is told the share encoded now and
// then. Raises std::runtime_error naming the file when the encoder or the file fails.
void WriteOgg(std::span<const float> samples, int channels, int rate, const std::filesystem::path& file,
              float quality = 0.4f, const std::function<void(double)>& progress = {});

}  // namespace content
