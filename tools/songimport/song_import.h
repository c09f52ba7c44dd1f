// Importing a player's song as a level: the file is decoded, checked (20 s to 20 minutes,
// not silent, a steady beat), analysed, laid out as a level by the level writer, encoded to
// Ogg Vorbis, played through by the autopilot (and mended) in a staging folder, and installed
// in the persistent data folder. Each stage reports one line. Any refusal or fault raises
// SongImportError with one clear sentence, and nothing is installed.
// Runs once per import, never per frame; not while a game runs in the same process (the
// trial run uses the game's single instances).
#pragma once

#include <filesystem>  // the song file
#include <functional>  // stage lines
#include <span>        // samples
#include <string>      // names

#include "engine/app/app_info.h"           // the game's folders
#include "game/songimport/song_analysis.h"  // the analysis
#include "tools/songimport/song_decode.h"  // SongImportError

namespace songimport {

struct ImportOptions {
  std::string name;                              // empty: from the file's name
  std::function<void(const std::string&)> say;   // one line per stage
  std::function<void(const char*)> beforeInstallStep;  // tests: stop an install there
  // The analysis to use; empty: AnalyseSong. Tests of the later stages hand in a fixed one.
  std::function<SongAnalysis(std::span<const float>, int)> analyse;
};

struct ImportResult {
  std::string name;
  int level = 0;
  double seconds = 0;  // the song's length
  double bpm = 0;
  std::size_t beats = 0, pieces = 0, pickups = 0, obstacles = 0;
  int mends = 0;
};

constexpr double kShortestSong = 20.0;        // seconds
constexpr double kLongestSong = 20.0 * 60.0;  // seconds

ImportResult ImportSong(const std::filesystem::path& file, const engine::AppPaths& paths, const ImportOptions& options = {});
// The same from samples already decoded (one channel, -1..1); `name` is required.
ImportResult ImportSamples(std::span<const float> mono, int sampleRate, const engine::AppPaths& paths,
                           const ImportOptions& options);
void RemoveSong(const std::string& name, const engine::AppPaths& paths, const ImportOptions& options = {});

}  // namespace songimport
