// Pcm: decoded sound as the decoders hand it to AudioClip — interleaved 16-bit samples.
#pragma once

#include <cstdint>  // samples
#include <vector>   // sample list

namespace engine {

struct Pcm {
  int channels = 1;
  int sampleRate = 44100;
  std::vector<std::int16_t> samples;  // interleaved, channels per frame
};

}  // namespace engine
