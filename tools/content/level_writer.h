// Writes the shipped levels' tables from their scores: each section's pieces by beats, its
// pickups from the melody or the beat, through the level laying of the game
// (game/songimport/level_laying.h), which keeps the rules that make every level winnable with
// every pickup; and the listing, piece-kind and character tables. A score that breaks a rule
// raises LevelError naming the level, the section and the piece (a section must end on a
// stretched piece whose beats add up to the section's, so the next one starts on the beat).
#pragma once

#include <string>  // table texts
#include <vector>  // scores

#include "game/songimport/level_laying.h"  // the laying and its records
#include "tools/content/score.h"           // scores

namespace content {

WrittenLevel WriteLevel(const Score& score);

std::string LevelDataCsv(const std::vector<Score>& scores);
std::string RoadGameObjectDataCsv();
std::string CharacterDataCsv();

}  // namespace content
