// The sections of a level, where a practice run may start: one at the first piece, one at each
// speed-up piece and at each piece whose colour theme differs from the piece before it, and,
// where those leave more than LongestSectionMs between two starts, one at a piece in between
// (the latest before that much time has gone), so that no section is longer unless a single
// piece is. A flight is not a start of its own (it goes on from its ramp), nor is the last
// piece (reaching it wins).
// Does: work on a road table's rows as read (table order, their times and durations), and read
// a level's road table for the song list.
// Does not: build, place or start anything (GameManager::Practise starts a run at one).
#pragma once

#include <memory>  // rows
#include <string>  // why a section starts
#include <vector>  // the sections

#include "game/data/table_records.h"  // road rows, level rows

struct LevelSection {
  int piece = 0;      // the road table's row the section starts on
  int startMs = 0;    // its time: the song's position there
  std::string cause;  // "start", "speed-up", "colour" or "time"
  friend bool operator==(const LevelSection&, const LevelSection&) = default;
};

inline constexpr int LongestSectionMs = 20000;

std::vector<LevelSection> LevelSections(const std::vector<std::shared_ptr<RoadInfo>>& rows);
// The sections of the level `level` names, its road table read from its file; a table that
// does not load raises its error (with its file and line).
std::vector<LevelSection> LevelSectionsOf(const LevelInfo& level);
// "0:28" for 28800 ms: a section's time as the chooser shows it.
std::string SectionTimeText(int ms);
