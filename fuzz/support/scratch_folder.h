// Scratch folder: a private folder for fuzz targets whose loaders read files, made once per
// process (in memory-backed /dev/shm when there is one) and removed when the process ends.
#pragma once

#include <cstddef>     // sizes
#include <cstdint>     // input bytes
#include <filesystem>  // paths

namespace fuzz {

// The folder, made on first use.
const std::filesystem::path& ScratchFolder();

// Writes `size` bytes to `file` (its folders are made), replacing what was there.
void WriteBytes(const std::filesystem::path& file, const uint8_t* data, std::size_t size);

}  // namespace fuzz
