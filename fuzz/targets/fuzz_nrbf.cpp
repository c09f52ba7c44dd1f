// fuzz_nrbf: any bytes given to the save-stream reader. A stream either reads or fails with
// SerializationError; a record that was read writes a stream that reads back to the same
// bytes when written again.
#include <cstdint>  // input bytes
#include <cstdlib>  // abort on a broken promise
#include <vector>   // streams

#include "engine/core/errors.h"         // SerializationError
#include "engine/serialization/nrbf.h"  // under test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so a read past the end lands outside the allocation.
  const std::vector<uint8_t> input(data, data + size);
  engine::nrbf::ClassRecord record;
  try {
    record = engine::nrbf::Read(input.data(), input.size());
  } catch (const engine::SerializationError&) {
    return 0;
  }
  // What was read must write (names and values were checked on the way in) ...
  const std::vector<uint8_t> once = engine::nrbf::Write(record);
  // ... and that stream must read back to a record that writes the same bytes.
  const std::vector<uint8_t> twice = engine::nrbf::Write(engine::nrbf::Read(once.data(), once.size()));
  if (once != twice) std::abort();
  return 0;
}
