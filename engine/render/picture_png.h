// Picture files: a Picture written as PNG (stb_image_write) — screenshots and test output.
//
// Does: write RGBA rows top first; log one line naming the file when it cannot be written.
// Does not: read PNGs (texture loading does that).
#pragma once

#include <filesystem>  // the file

#include "engine/render/renderer.h"  // Picture

namespace engine {

// True when the file was written.
bool WritePng(const Picture& picture, const std::filesystem::path& file);

}  // namespace engine
