// The trial run of an imported level before it is installed: the whole game, headless and in
// this process, loads the level's tables and song from a staging folder (as the player's data
// folder) and the autopilot plays it. A level it cannot win with every pickup is mended and
// played again: the obstacle it ran into is taken out, or the pickups it could not reach. After
// a few mends without a clean win the level is refused with the reason.
//
// A game running in this process keeps its state: each run is a runtime of its own, whose
// single instances live and end with it, current only while it runs; the trial keeps its
// preferences in its own folder.
// It may run between the frames of a running game or as a task of one of its frames
// (engine::FrameStage::Tasks, the browser page's import): each run's session ends within.
// Does not: touch the running game's scene, single instances or preferences.
#pragma once

#include <filesystem>  // the staging folder
#include <chrono>      // trial time
#include <functional>  // lines
#include <memory>      // the run under way
#include <string>      // file names, reasons
#include <vector>      // missed pickups

#include "engine/app/app_info.h"           // the game's folders
#include "game/game_session.h"             // the run's report
#include "game/songimport/level_laying.h"  // the level under trial

namespace songimport {

struct TrialSetup {
  engine::AppPaths paths;             // the game's assets; persistentData is replaced by `folder`
  std::filesystem::path folder;       // holds the song under Music/BGM/
  std::string listing;                // LevelData.csv with the level's row
  int level = 0;                      // the level's row
  std::string roadFile, cubeFile;     // the level's table files
  int maxMends = 6;
  std::function<void(const std::string&)> say;  // a line before each run after the first
};

struct TrialResult {
  bool won = false;
  bool loaded = true;          // false: the game could not load the level (the reason says why)
  int mends = 0;               // obstacles or pickups taken out
  std::string reason;          // why not, when not won
  LevelRunReport report;       // the last run
  double seconds = 0;          // wall-clock time of the trial runs
};

// Plays `level` and mends it in place until the autopilot wins it with every pickup.
TrialResult PlayThrough(content::WrittenLevel& level, const TrialSetup& setup);

// The same trial a few frames at a time, for a caller that spreads it over its own frames (the
// browser page, whose frames must stay short): its game session lives from one call to the next
// and its runtime is current only within them (engine::Runtime::Turn), so the player's game
// runs its own frames in between. Each call plays at most `frames` frames of a run, or starts a
// run (the game made, then loaded) or ends one (mended or decided) alone. The level, the runs
// and their reports are PlayThrough's whatever the cut. `level` must outlive the trial.
class TrialRun {
public:
  TrialRun(content::WrittenLevel& level, TrialSetup setup);
  // A trial left unfinished ends its game (its runtime current for that).
  ~TrialRun();
  TrialRun(const TrialRun&) = delete;
  TrialRun& operator=(const TrialRun&) = delete;

  // Does the next step; true when the trial is over.
  bool Advance(int frames);
  bool Done() const { return done_; }
  // The outcome, once Done.
  const TrialResult& Result() const { return result_; }

private:
  void StartRun();
  void LoadRun();
  void EndRun(const std::string& error, const LevelRunReport& report);
  void Judge(const LevelRunReport& report, const std::vector<int>& missed);

  content::WrittenLevel& level_;
  TrialSetup setup_;
  TrialResult result_;
  std::unique_ptr<GameSession> game_;  // the run under way
  bool loaded_ = false;                // ... and its game loaded
  std::chrono::steady_clock::time_point start_;
  bool done_ = false;
};

}  // namespace songimport
