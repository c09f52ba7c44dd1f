// fuzz_base64: any text given to the decoder. Text that decodes must be exactly what the
// encoder makes of the bytes (the decoder is strict: one text per byte string), and any bytes
// must come back from their own encoding.
#include <cstdint>      // input bytes
#include <cstdlib>      // abort on a broken promise
#include <string_view>  // the text
#include <vector>       // bytes

#include "engine/serialization/base64.h"  // under test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto bytes = engine::Base64Decode(text)) {
    if (engine::Base64Encode(*bytes) != text) std::abort();  // two texts for one byte string
  }
  const std::vector<uint8_t> raw(data, data + size);
  const auto back = engine::Base64Decode(engine::Base64Encode(raw));
  if (!back || *back != raw) std::abort();  // the encoding does not decode to its bytes
  return 0;
}
