#include "game/data/level_key.h"

#include <cstdint>       // the hash
#include <cstdio>        // hex digits
#include <fstream>       // the tables
#include <iterator>      // ... read whole
#include <system_error>  // looking for the tables

#include "engine/app/runtime.h"         // the data folder
#include "game/data/current_level.h"    // the current level's row

namespace {
// The whole file, or nothing when it is not a file there.
bool ReadTable(const std::filesystem::path& file, std::string& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return static_cast<bool>(in) || in.eof();
}
}  // namespace

std::string TablesHash(const std::string& bytes) {
  uint32_t h = 2166136261u;
  for (const unsigned char c : bytes) {
    h ^= c;
    h *= 16777619u;
  }
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(h));
  return text;
}

LevelKey KeyOfLevel(const LevelInfo& row, const std::filesystem::path& dataFolder) {
  LevelKey key{row.songName, ""};
  if (dataFolder.empty()) return key;
  std::string road, cubes;
  const bool ownRoad = ReadTable(dataFolder / (row.roadName + ".csv"), road);
  const bool ownCubes = ReadTable(dataFolder / (row.songName + ".csv"), cubes);
  // The two tables apart by their lengths, so moving bytes from one to the other changes the key.
  if (ownRoad || ownCubes) key.tables = TablesHash(std::to_string(road.size()) + "\n" + road + cubes);
  return key;
}

LevelKey KeyOfCurrentLevel() { return KeyOfLevel(*CurrentLevelRow(), engine::Runtime::Current().Paths().persistentData); }
