#include "game/songimport/song_trial.h"

#include <algorithm>  // remove_if
#include <chrono>     // trial time
#include <cmath>      // fabs
#include <fstream>    // tables
#include <set>        // missed pickups

#include "game/game_session.h"                  // the trial's game
#include "game/songimport/song_import_error.h"  // faults

namespace songimport {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw SongImportError("Could not write " + file.string() + ".");
}

struct RunFacts {
  LevelRunReport report;
  std::set<int> missed;  // cube table indices of pickups left on the track
  std::string error;
};

RunFacts RunOnce(const TrialSetup& setup) {
  SessionConfig c;
  c.runtime.paths = setup.paths;
  c.runtime.paths.persistentData = setup.folder;
  c.runtime.audio = engine::AudioOutput::Headless;
  c.runtime.prefsInDataFolder = true;  // the trial's own, never the player's
  c.quietDevice = true;  // every pickup of the trial would otherwise vibrate the player's phone
  RunFacts facts;
  std::error_code ec;
  std::filesystem::remove(setup.folder / "prefs.json", ec);  // every run starts as a first one
  GameSession game(c);  // a game of its own: its single instances are its runtime's
  facts.error = game.Load();
  if (!facts.error.empty()) return facts;
  LevelRunOptions options;
  options.level = setup.level;
  options.autoplay = true;
  facts.report = game.PlayLevel(options);
  if (facts.report.result == "error") facts.error = facts.report.error;
  for (int index : game.PickupsLeft()) facts.missed.insert(index);
  return facts;
}

}  // namespace

TrialResult PlayThrough(content::WrittenLevel& level, const TrialSetup& setup) {
  const auto start = std::chrono::steady_clock::now();
  TrialResult result;
  Write(setup.folder / "LevelData.csv", setup.listing);
  for (;;) {
    Write(setup.folder / setup.roadFile, level.RoadCsv());
    Write(setup.folder / setup.cubeFile, level.CubeCsv());
    RunFacts facts;
    try {
      facts = RunOnce(setup);
    } catch (const std::exception& e) {
      facts.error = e.what();
    }
    result.report = facts.report;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!facts.error.empty()) {
      result.loaded = false;
      result.reason = "The game could not load the level: " + facts.error;
      return result;
    }
    const LevelRunReport& r = facts.report;
    if (r.result == "win" && r.pickups == r.totalPickups) {
      result.won = true;
      return result;
    }
    if (result.mends >= setup.maxMends) {
      result.reason = "The autopilot could not win the level with every pickup after " +
                      std::to_string(result.mends) + " mends (" + FormatReport(r) + ").";
      return result;
    }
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
        if (!facts.missed.count(int(i))) kept.push_back(level.cubes[i]);
      level.cubes = std::move(kept);
    }
    if (level.cubes.size() == before) {
      result.reason = "The autopilot could not win the level and no obstacle or pickup could be "
                      "taken out (" + FormatReport(r) + ").";
      return result;
    }
    ++result.mends;
    if (setup.say)
      setup.say("playing it through again after " + std::to_string(result.mends) +
                (result.mends == 1 ? " change" : " changes"));
  }
}

}  // namespace songimport
