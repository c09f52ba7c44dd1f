#include "app/import_command.h"

#include <cstdio>  // stage lines
#include <new>     // running out of memory
#include <string>  // arguments

#include "engine/app/app_info.h"                       // the player's data folder
#include "engine/core/log.h"                           // the trial's game log stays quiet
#include "game/songimport/desktop/song_file_import.h"  // the import

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: beatskate --import FILE [--name NAME] [--data-dir DIR]\n"
               "       beatskate --remove NAME [--data-dir DIR]\n");
  return 2;
}

}  // namespace

bool IsImportCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--import" || a == "--remove") return true;
  }
  return false;
}

int ImportCommand(int argc, char** argv, const std::function<void()>& registerTypes) {
  std::string verb, target, name, dataDir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if ((a == "--import" || a == "--remove") && hasValue && verb.empty()) {
      verb = a;
      target = argv[++i];
    } else if (a == "--name" && hasValue) {
      name = argv[++i];
    } else if (a == "--data-dir" && hasValue) {
      dataDir = argv[++i];
    } else {
      return Usage();
    }
  }
  if (verb.empty() || (verb == "--remove" && !name.empty())) return Usage();
  engine::AppPaths paths = engine::AppPaths::Default();
  if (!dataDir.empty()) paths.persistentData = dataDir;
  songimport::ImportOptions options;
  options.name = name;
  options.say = [](const std::string& line) {
    std::printf("import: %s\n", line.c_str());
    std::fflush(stdout);
  };
  // The trial run's game writes its start-up lines to the log; the stages say what matters, and
  // the log's error lines are shown when the import fails.
  engine::LogCapture quiet;
  auto showErrors = [&] {
    for (const std::string& line : quiet.Errors()) std::fprintf(stderr, "  %s\n", line.c_str());
  };
  try {
    if (verb == "--remove") {
      songimport::RemoveSong(target, paths, options);
      return 0;
    }
    registerTypes();
    const songimport::ImportResult r = songimport::ImportSong(target, paths, options);
    std::printf("import: done: \"%s\" is level %d (%zu pickups, %zu obstacles); pick it in the song list\n",
                r.name.c_str(), r.level, r.pickups, r.obstacles);
    return 0;
  } catch (const songimport::SongImportError& e) {
    std::fprintf(stderr, "beatskate: %s\n", e.what());
    showErrors();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "beatskate: There was not enough memory to import the song; close other programs and try again.\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "beatskate: the import failed: %s\n", e.what());
    showErrors();
  }
  return 1;
}
