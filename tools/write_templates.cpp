// Writes the track's generated content files (piece, cube and character templates, their
// meshes, the flight curves and the sway clip) into an asset folder:
//   write_templates ASSET_FOLDER
// The files are committed; a test checks that they still match the piece geometry.
#include <cstdio>      // messages
#include <exception>   // failures
#include <filesystem>  // folders
#include <fstream>     // files

#include "tools/content/template_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_templates ASSET_FOLDER\n");
    return 2;
  }
  try {
    const std::filesystem::path root = argv[1];
    for (const auto& [path, text] : content::TrackContentFiles()) {
      const auto file = root / path;
      std::filesystem::create_directories(file.parent_path());
      std::ofstream out(file, std::ios::binary);
      out << text;
      if (!out) throw std::runtime_error(file.string() + ": cannot be written");
    }
    std::printf("write_templates: %zu files\n", content::TrackContentFiles().size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "write_templates: %s\n", e.what());
    return 1;
  }
  return 0;
}
