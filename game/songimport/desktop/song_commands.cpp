// `beatskate --import FILE` and `--remove NAME` as the contract's calls: the import of a song
// file (song_file_import.h) or its removal, each failure said in one sentence for the player
// and the error lines the game logged meanwhile (the trial run's) kept for the caller to show.
#include "game/game_session.h"

#include <exception>  // failures
#include <new>        // running out of memory

#include "engine/core/log.h"                           // the trial's game log kept quiet
#include "game/songimport/desktop/song_file_import.h"  // the import
#include "game/songimport/song_import.h"               // the removal, its options

namespace {

songimport::ImportOptions ImportOptionsFor(const SongImportOptions& options) {
  songimport::ImportOptions o;
  o.name = options.name;
  o.say = options.say;
  o.difficulty = options.difficulty;
  return o;
}

// Runs `work`, which fills `outcome`; a failure is said in `outcome` instead of raised. The
// trial run's game writes its start-up lines to the log: the stages say what matters, and the
// log's error lines are kept for when the import fails.
template <class Work>
SongImportOutcome Outcome(Work work) {
  SongImportOutcome outcome;
  engine::LogCapture quiet;
  try {
    work(outcome);
    outcome.done = true;
    return outcome;
  } catch (const songimport::SongImportError& e) {
    outcome.failure = e.what();
  } catch (const std::bad_alloc&) {
    outcome.failure = "There was not enough memory to import the song; close other programs and try again.";
    return outcome;
  } catch (const std::exception& e) {
    outcome.failure = std::string("the import failed: ") + e.what();
  }
  outcome.logErrors = quiet.Errors();
  return outcome;
}

}  // namespace

SongImportOutcome GameSession::ImportSongFile(const std::filesystem::path& file, const engine::AppPaths& paths,
                                              const SongImportOptions& options) {
  return Outcome([&](SongImportOutcome& outcome) {
    const songimport::ImportResult r = songimport::ImportSong(file, paths, ImportOptionsFor(options));
    outcome.name = r.name;
    outcome.level = r.level;
    outcome.pickups = r.pickups;
    outcome.obstacles = r.obstacles;
    outcome.fastestSway = r.fastestSway;
  });
}

SongImportOutcome GameSession::RemoveSong(const std::string& name, const engine::AppPaths& paths,
                                          const SongImportOptions& options) {
  return Outcome([&](SongImportOutcome& outcome) {
    songimport::RemoveSong(name, paths, ImportOptionsFor(options));
    outcome.name = name;
  });
}
