// An imported song stored as a WAV file (one channel, 16-bit PCM), for builds without an Ogg
// Vorbis encoder (the browser): the game reads WAV as it reads Ogg Vorbis.
// Does not: resample or compress; a 3-minute song at 44.1 kHz takes about 16 MB.
#pragma once

#include <filesystem>  // the file
#include <span>        // samples
#include <string>      // the file's bytes

namespace songimport {

// The bytes of a mono 16-bit WAV file of `mono` (-1..1, clipped beyond) at `sampleRate`.
std::string MonoWavBytes(std::span<const float> mono, int sampleRate);
// The same written to `file` a block at a time (no copy of the whole song is made). Raises
// SongImportError naming the file when it cannot be written.
void WriteMonoWav(std::span<const float> mono, int sampleRate, const std::filesystem::path& file);

}  // namespace songimport
