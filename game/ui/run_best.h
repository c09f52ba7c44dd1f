// The run just ended made one of the current level's best results: the one place a run's
// result reaches the save. The game controller calls RecordBestResult when a run is won or
// lost, before the end screen shows; a run that must not count (a practice run) skips the
// call, and its end screen then shows the level's bests without a NEW BEST.
// Does not: draw (best_results_view.h shows the record).
#pragma once

#include <optional>  // a run kept or not

#include "game/data/best_results.h"  // what a run beat

// Reads the run's result as the end screens show it (run_result.h), keeps it among the current
// level's bests (best_results.h) and saves the record at once.
void RecordBestResult(bool won);
// What the run that ended last beat, when RecordBestResult kept that run; none otherwise.
std::optional<BestsBeaten> BestsBeatenByLastRun();
