/*
 * Turns command-line arguments into calls of GameSession's song functions, and their results into
 * printed lines and an exit code. Each command is a pair: a test that only looks for the flag, and
 * a runner that parses strictly and answers bad arguments with the usage and 2. Stages and results
 * go to stdout, failures to stderr. SongDrop runs the import as a child process and reads those
 * lines, so their prefixes are a format both sides share.
 */
#include "app/song_commands.h"

#include <cstdio>    // stage lines
#include <optional>  // a difficulty given or not
#include <string>    // arguments

#include "engine/app/app_info.h"  // the player's data folder
#include "game/game_session.h"    // the import, the removal, the analysis

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: beatskate --import FILE [--name NAME] [--difficulty easy|normal|hard] [--data-dir DIR]\n"
               "       beatskate --remove NAME [--data-dir DIR]\n");
  return 2;
}

}  // namespace

// The verb may stand anywhere, so options can come before it. A bare --import at the end also
// counts; ImportCommand then answers with the usage.
bool IsImportCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--import" || a == "--remove") return true;
  }
  return false;
}

int ImportCommand(int argc, char** argv, const std::function<void()>& registerTypes) {
  std::string verb, target, name, dataDir;
  std::optional<songimport::SongDifficulty> difficulty;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    // The next argument is taken as the value whatever it looks like. A second verb, or a flag
    // with nothing after it, matches no branch and ends in Usage.
    if ((a == "--import" || a == "--remove") && hasValue && verb.empty()) {
      verb = a;
      target = argv[++i];
    } else if (a == "--name" && hasValue) {
      name = argv[++i];
    } else if (a == "--difficulty" && hasValue && !difficulty) {
      difficulty = songimport::DifficultyFromWord(argv[++i]);
      if (!difficulty) {
        std::fprintf(stderr, "beatskate: --difficulty is easy, normal or hard, not \"%s\"\n", argv[i]);
        return 2;
      }
    } else if (a == "--data-dir" && hasValue) {
      dataDir = argv[++i];
    } else {
      return Usage();
    }
  }
  if (verb.empty() || (verb == "--remove" && (!name.empty() || difficulty))) return Usage();
  engine::AppPaths paths = engine::AppPaths::Default();
  if (!dataDir.empty()) paths.persistentData = dataDir;
  SongImportOptions options;
  options.name = name;
  options.difficulty = difficulty.value_or(songimport::SongDifficulty::Normal);
  options.say = [](const std::string& line) {
    std::printf("import: %s\n", line.c_str());
    // Into a pipe stdout is buffered in blocks; without the flush SongDrop's bar would not move
    // stage by stage.
    std::fflush(stdout);
  };
  SongImportOutcome r;
  registerTypes();  // the import's trial run is a game; a removal reads the save's records
  if (verb == "--remove") {
    r = GameSession::RemoveSong(target, paths, options);
  } else {
    r = GameSession::ImportSongFile(target, paths, options);
    if (r.done)
      std::printf("import: done: \"%s\" is level %d (%s: %zu pickups, %zu obstacles, sway up to %.2f a second); "
                  "pick it in the song list\n",
                  r.name.c_str(), r.level, songimport::DifficultyWord(options.difficulty), r.pickups, r.obstacles,
                  double(r.fastestSway));
  }
  if (r.done) return 0;
  std::fprintf(stderr, "beatskate: %s\n", r.failure.c_str());
  // Indented, so these lines lack the prefix by which SongDrop picks the sentence it shows.
  for (const std::string& line : r.logErrors) std::fprintf(stderr, "  %s\n", line.c_str());
  return 1;
}

bool IsAnalyseCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--analyse") return true;
  return false;
}

int AnalyseCommand(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--analyse") {
    std::fprintf(stderr, "usage: beatskate --analyse FILE\n");
    return 2;
  }
  const SongReading reading = GameSession::AnalyseSongFile(argv[2]);
  // Checked before anything is printed, so a failed reading leaves stdout empty.
  if (!reading.failure.empty()) {
    std::fprintf(stderr, "beatskate: %s\n", reading.failure.c_str());
    return 1;
  }
  std::printf("tempo %.2f\n", reading.tempoBpm);
  for (double b : reading.beats) std::printf("beat %.4f\n", b);
  for (double o : reading.onsets) std::printf("onset %.4f\n", o);
  return 0;
}
