/*
 * Checks that a picture holds enough pixels, then has stb_image_write encode it, logging either
 * failure.
 */
#include "engine/render/picture_png.h"

#include <stb_image_write.h>  // PNG encoding (the implementation is in Debian's libstb)

#include "engine/core/log.h"  // failures

namespace engine {

bool WritePng(const Picture& picture, const std::filesystem::path& file) {
  // stb reads width * height * 4 bytes unchecked, so a shorter buffer must stop here: 2 by 2 needs
  // 16.
  if (picture.Empty() || picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4) {
    Log::Error("picture: nothing to write to " + file.string());
    return false;
  }
  if (!stbi_write_png(file.string().c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4)) {
    Log::Error("picture: cannot write " + file.string());
    return false;
  }
  return true;
}

}  // namespace engine
