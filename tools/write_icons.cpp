// Draws the page's icons (tools/content/app_icons.h) into an asset folder, as
// "Icons/<file>"; the build runs it into the generated asset folder:
//   write_icons ASSET_FOLDER
#include <cstdio>      // messages
#include <filesystem>  // folders
#include <fstream>     // files

#include "tools/content/app_icons.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_icons ASSET_FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Icons";
  std::filesystem::create_directories(folder);
  for (const content::AppIcon& icon : content::AppIcons()) {
    const auto png = content::AppIconPng(icon);
    const auto file = folder / icon.file;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out || png.empty()) {
      std::fprintf(stderr, "write_icons: %s cannot be written\n", file.string().c_str());
      return 1;
    }
  }
  std::printf("write_icons: %zu icons\n", content::AppIcons().size());
  return 0;
}
