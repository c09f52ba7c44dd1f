// fuzz_ogg: any bytes as an Ogg Vorbis clip. The clip is made or refused with FormatError; a
// clip that was made hands out exactly its frames through a reader (decoding as it goes for
// a long clip), and the same again after a rewind.
#include <cstdint>      // input bytes
#include <string_view>  // the file

#include "engine/audio/audio_clip.h"  // under test
#include "engine/core/errors.h"       // FormatError
#include "support/clip_check.h"       // reading the clip through

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    fuzz::ReadThrough(*engine::AudioClip::FromOgg("fuzz", std::string_view(reinterpret_cast<const char*>(data), size)));
  } catch (const engine::FormatError&) {
  }
  return 0;
}
