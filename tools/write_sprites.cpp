// Draws the interface's sprites (tools/content/sprites.h) into an asset folder, as
// "Sprites/<name>.png"; the build runs it into the generated asset folder:
//   write_sprites ASSET_FOLDER
#include <cstdio>      // messages
#include <filesystem>  // folders
#include <fstream>     // files

#include "tools/content/sprites.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_sprites ASSET_FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Sprites";
  std::filesystem::create_directories(folder);
  for (const content::SpriteSize& s : content::Sprites()) {
    const auto png = content::SpritePng(s.name);
    const auto file = folder / (s.name + ".png");
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out || png.empty()) {
      std::fprintf(stderr, "write_sprites: %s cannot be written\n", file.string().c_str());
      return 1;
    }
  }
  std::printf("write_sprites: %zu sprites\n", content::Sprites().size());
  return 0;
}
