// RunResult: what a run came to, as both end screens show it — the score, the pickups
// collected of the level's pickups, and how far along the song the run got. Progress is the
// runner's place on the track (its piece's start and the time into it) over the start of the
// level's last piece, where a run is won (the in-game bar's measure), rounded
// down to a whole percent, so a run that fell short never reads 100 %; a won run reads 100 %.
// Does not: keep anything between runs (it reads the world and the in-game screen when asked).
#pragma once

#include <string>  // texts

struct RunResult {
  int score = 0;
  int pickups = 0;
  int totalPickups = 0;
  int percent = 0;
};

// Whole percent of the way: trackMs over lastPieceMs, rounded down, within 0..100; a won run
// and a level whose last piece starts at 0 are 100.
int ProgressPercent(float trackMs, float lastPieceMs, bool won);

// The run just ended, read from the track (pickups hidden are collected), the runner's place,
// the in-game screen's score and whether it was won.
RunResult ReadRunResult(bool won);

// The texts of the end screens' result lines.
std::string ScoreText(const RunResult& r);
std::string PickupsText(const RunResult& r);
std::string ProgressText(const RunResult& r);
