#include "game/track/level_sections.h"

#include "game/data/table_loading.h"  // a level's road table
#include "game/track/piece_kinds.h"   // flights

namespace {

bool Flight(const RoadInfo& row) {
  const PieceKind* kind = FindPieceKind(row.type);
  return kind && kind->motion == PieceMotion::Air;
}

int Ms(float ms) { return static_cast<int>(ms + (ms >= 0 ? 0.5f : -0.5f)); }

}  // namespace

std::vector<LevelSection> LevelSections(const std::vector<std::shared_ptr<RoadInfo>>& rows) {
  std::vector<LevelSection> sections;
  if (rows.empty()) return sections;
  sections.push_back({0, Ms(rows[0]->time), "start"});
  const std::size_t last = rows.size() - 1;
  for (std::size_t i = 1; i < last; ++i) {
    const RoadInfo& row = *rows[i];
    const char* cause = nullptr;
    if (row.speedup) cause = "speed-up";
    else if (row.color != rows[i - 1]->color) cause = "colour";
    // Without a start here the section would run at least to the next piece's start.
    else if (Ms(rows[i + 1]->time) - sections.back().startMs > LongestSectionMs) cause = "time";
    if (!cause) continue;
    // A flight goes on from its ramp: a change on it starts the section on the ramp.
    std::size_t piece = i;
    if (Flight(row)) {
      if (std::string(cause) == "time") continue;
      piece = i - 1;
    }
    const int from = Ms(rows[piece]->time);
    if (from > sections.back().startMs) sections.push_back({static_cast<int>(piece), from, cause});
  }
  return sections;
}

std::vector<LevelSection> LevelSectionsOf(const LevelInfo& level) {
  std::vector<std::shared_ptr<RoadInfo>> rows;
  TableLoading::AppendCsv<RoadInfo>(rows, level.roadName + ".csv");
  return LevelSections(rows);
}

std::string SectionTimeText(int ms) {
  const int seconds = ms < 0 ? 0 : ms / 1000;
  const int s = seconds % 60;
  return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}
