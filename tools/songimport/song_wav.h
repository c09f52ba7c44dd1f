// An imported song stored as a WAV file (one channel, 16-bit PCM), for builds without an Ogg
// Vorbis encoder (the browser): the game reads WAV as it reads Ogg Vorbis.
// Does not: resample or compress; a 3-minute song at 44.1 kHz takes about 16 MB.
#pragma once

#include <span>    // samples
#include <string>  // the file's bytes

namespace songimport {

// The bytes of a mono 16-bit WAV file of `mono` (-1..1, clipped beyond) at `sampleRate`.
std::string MonoWavBytes(std::span<const float> mono, int sampleRate);

}  // namespace songimport
