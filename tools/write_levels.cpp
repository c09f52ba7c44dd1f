// Writes the level tables from the song scores:
//   write_levels SCORES_FOLDER TABLE_FOLDER
// writes LevelData.csv, RoadGameObjectData.csv, CharacterData.csv and each level's road and
// cube tables. The tables are committed; a test checks that they still match their scores.
#include <cstdio>      // messages
#include <exception>   // failures
#include <filesystem>  // output folder
#include <fstream>     // table files

#include "tools/content/level_writer.h"
#include "tools/content/score.h"

namespace {
void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_levels SCORES_FOLDER TABLE_FOLDER\n");
    return 2;
  }
  try {
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    std::vector<content::Score> scores = content::LoadScores(argv[1]);
    Write(out / "LevelData.csv", content::LevelDataCsv(scores));
    Write(out / "RoadGameObjectData.csv", content::RoadGameObjectDataCsv());
    Write(out / "CharacterData.csv", content::CharacterDataCsv());
    for (const content::Score& s : scores) {
      content::WrittenLevel level = content::WriteLevel(s);
      Write(out / (s.roadName + ".csv"), level.RoadCsv());
      Write(out / (s.songName + ".csv"), level.CubeCsv());
      std::size_t pickups = 0, obstacles = 0;
      for (const auto& c : level.cubes) (c.type == "dead" ? obstacles : pickups)++;
      std::printf("write_levels: level %d: %zu pieces, %zu pickups, %zu obstacles, %.1f s\n",
                  s.level, level.pieces.size(), pickups, obstacles, s.LengthSeconds());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "write_levels: %s\n", e.what());
    return 1;
  }
  return 0;
}
