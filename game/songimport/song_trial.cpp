#include "game/songimport/song_trial.h"

#include <algorithm>  // remove_if
#include <chrono>     // trial time
#include <exception>  // a run's faults
#include <limits>     // the whole trial at once
#include <utility>    // the setup kept
#include <cmath>      // fabs
#include <fstream>    // tables
#include <set>        // missed pickups

#include "engine/app/runtime.h"                 // the trial's turns
#include "game/game_session.h"                  // the trial's game
#include "game/songimport/song_import_error.h"  // faults

namespace songimport {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw SongImportError("Could not write " + file.string() + ".");
}

}  // namespace

TrialRun::TrialRun(content::WrittenLevel& level, TrialSetup setup)
    : level_(level), setup_(std::move(setup)), start_(std::chrono::steady_clock::now()) {
  Write(setup_.folder / "LevelData.csv", setup_.listing);
}

TrialRun::~TrialRun() {
  if (!game_) return;
  const engine::Runtime::Turn turn(&game_->Runtime());
  game_.reset();
}

bool TrialRun::Advance(int frames) {
  if (done_) return true;
  if (!game_) {
    StartRun();
    return done_;
  }
  const engine::Runtime::Turn turn(&game_->Runtime());
  if (!loaded_) {
    LoadRun();
    return done_;
  }
  const float dt = LevelRunOptions{}.frameTime;
  try {
    for (int i = 0; i < frames; ++i) {
      if (game_->Progress().done) break;
      game_->BeforeFrame(dt);
      if (game_->Progress().done) break;
      game_->Runtime().Frame(dt);
      game_->AfterFrame(dt);
    }
    if (!game_->Progress().done) return false;
    const LevelRunReport report = game_->Progress().report;
    const std::vector<int> missed = game_->PickupsLeft();
    game_.reset();
    result_.report = report;
    if (report.result == "error") {
      EndRun(report.error, report);
      return done_;
    }
    result_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    Judge(report, missed);
  } catch (const std::exception& e) {
    game_.reset();
    EndRun(e.what(), {});
  }
  return done_;
}

// A run's game made (its loading is a step of its own).
void TrialRun::StartRun() {
  Write(setup_.folder / setup_.roadFile, level_.RoadCsv());
  Write(setup_.folder / setup_.cubeFile, level_.CubeCsv());
  const engine::Runtime::Turn turn(nullptr);  // the new game is current until the call ends
  try {
    SessionConfig c;
    c.runtime.paths = setup_.paths;
    c.runtime.paths.persistentData = setup_.folder;
    c.runtime.audio = engine::AudioOutput::Headless;
    c.runtime.prefsInDataFolder = true;  // the trial's own, never the player's
    c.quietDevice = true;  // every pickup of the trial would otherwise vibrate the player's phone
    std::error_code ec;
    std::filesystem::remove(setup_.folder / "prefs.json", ec);  // every run starts as a first one
    game_ = std::make_unique<GameSession>(c);  // a game of its own: its single instances are its runtime's
    loaded_ = false;
  } catch (const std::exception& e) {
    game_.reset();
    EndRun(e.what(), {});
  }
}

// The run's game loads, its level chosen: the first of its frames come with the next calls.
void TrialRun::LoadRun() {
  try {
    const std::string error = game_->Load();
    if (!error.empty()) {
      game_.reset();
      EndRun(error, {});
      return;
    }
    LevelRunOptions options;
    options.level = setup_.level;
    options.autoplay = true;
    game_->DriveRun(options);
    loaded_ = true;
  } catch (const std::exception& e) {
    game_.reset();
    EndRun(e.what(), {});
  }
}

// A run the game could not load or play: the trial is over.
void TrialRun::EndRun(const std::string& error, const LevelRunReport& report) {
  result_.report = report;
  result_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  result_.loaded = false;
  result_.reason = "The game could not load the level: " + error;
  done_ = true;
}

// A run played to its end: won, mended for another run, or refused.
void TrialRun::Judge(const LevelRunReport& r, const std::vector<int>& missedIndices) {
  if (r.result == "win" && r.pickups == r.totalPickups) {
    result_.won = true;
    done_ = true;
    return;
  }
  if (result_.mends >= setup_.maxMends) {
    result_.reason = "The autopilot could not win the level with every pickup after " +
                     std::to_string(result_.mends) + " mends (" + FormatReport(r) + ").";
    done_ = true;
    return;
  }
  content::WrittenLevel& level = level_;
  const std::set<int> missed(missedIndices.begin(), missedIndices.end());
  std::size_t before = level.cubes.size();
  if (r.result == "fail") {
    // The obstacle it ran into: the nearest one at or just before where the run ended.
    const double at = r.runSeconds * 1000.0;
    std::size_t hit = level.cubes.size();
    double bestGap = 400.0;
    for (std::size_t i = 0; i < level.cubes.size(); ++i)
      if (level.cubes[i].type == "dead" && std::fabs(level.cubes[i].time - at) < bestGap)
        bestGap = std::fabs(level.cubes[i].time - at), hit = i;
    if (hit < level.cubes.size()) level.cubes.erase(level.cubes.begin() + std::ptrdiff_t(hit));
  } else if (r.result == "win") {
    std::vector<content::WrittenCube> kept;
    for (std::size_t i = 0; i < level.cubes.size(); ++i)
      if (!missed.count(int(i))) kept.push_back(level.cubes[i]);
    level.cubes = std::move(kept);
  }
  if (level.cubes.size() == before) {
    result_.reason = "The autopilot could not win the level and no obstacle or pickup could be "
                     "taken out (" + FormatReport(r) + ").";
    done_ = true;
    return;
  }
  ++result_.mends;
  if (setup_.say)
    setup_.say("playing it through again after " + std::to_string(result_.mends) +
               (result_.mends == 1 ? " change" : " changes"));
}

TrialResult PlayThrough(content::WrittenLevel& level, const TrialSetup& setup) {
  TrialRun trial(level, setup);
  while (!trial.Advance(std::numeric_limits<int>::max())) {
  }
  return trial.Result();
}

}  // namespace songimport
