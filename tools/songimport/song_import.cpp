#include "tools/songimport/song_import.h"

#include <cstdio>   // stage lines
#include <fstream>  // the song file

#include "game/songimport/song_analysis.h"   // beats, onsets, sections
#include "tools/content/level_checker.h"     // the writer's rules, checked again
#include "tools/content/ogg_writer.h"        // the song as the game plays it
#include "tools/content/song_level.h"        // the level from the analysis
#include "tools/songimport/song_library.h"   // installing
#include "tools/songimport/song_trial.h"     // the autopilot's trial

namespace songimport {
namespace {

void Say(const ImportOptions& o, const std::string& line) {
  if (o.say) o.say(line);
}

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string Length(double seconds) {
  if (seconds < 120) return Fixed(seconds, 1) + " s";
  return Fixed(seconds / 60.0, 1) + " minutes";
}

// Removes the staging folder when the import ends, however it ends.
struct StagingFolder {
  std::filesystem::path path;
  ~StagingFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// The import of decoded samples; `original` holds the file's own bytes when it is Ogg Vorbis, which
// the game plays as it is (encoding again would cost time and sound).
ImportResult Import(std::span<const float> mono, int sampleRate, const engine::AppPaths& paths,
                    const ImportOptions& options, const std::string* original) {
  const std::string name = SongName(options.name);
  SongLibrary library(paths);
  library.beforeStep = options.beforeInstallStep;
  library.Tidy();
  library.CheckName(name);
  if (sampleRate <= 0) throw SongImportError("The song has no sample rate.");
  const double seconds = double(mono.size()) / sampleRate;
  if (seconds < kShortestSong)
    throw SongImportError("The song lasts " + Length(seconds) + "; a level needs at least 20 s of music.");
  if (seconds > kLongestSong)
    throw SongImportError("The song lasts " + Length(seconds) + "; a level takes at most 20 minutes of music.");

  SongAnalysis song = options.analyse ? options.analyse(mono, sampleRate) : AnalyseSong(mono, sampleRate);
  if (!song.refusal.empty()) throw SongImportError(song.refusal);
  Say(options, "analysed: " + Fixed(song.tempoBpm, 1) + " beats a minute, " + std::to_string(song.beats.size()) +
                   " beats, " + std::to_string(song.onsets.size()) + " onsets, " +
                   std::to_string(song.sections.size()) + " sections");

  content::SongLevelOptions levelOptions;
  levelOptions.name = "\"" + name + "\"";
  content::WrittenLevel level;
  double songEnd = 0;
  try {
    const content::LevelPlan plan = content::PlanSongLevel(song, levelOptions);
    level = content::WriteLevel(plan);
    songEnd = level.pieces.back().time / 1000.0;
    const std::vector<std::string> faults = content::CheckLevel(level, songEnd, plan.speed);
    if (!faults.empty()) throw content::LevelError(faults.front());
  } catch (const content::LevelError& e) {
    throw SongImportError(std::string("No level could be laid along this song: ") + e.what() + ".");
  }
  ImportResult result;
  result.name = name;
  result.seconds = seconds;
  result.bpm = song.tempoBpm;
  result.beats = song.beats.size();
  result.pieces = level.pieces.size();
  Say(options, "level laid: " + std::to_string(level.pieces.size()) + " pieces, " +
                   std::to_string(level.cubes.size()) + " cubes, " + Length(songEnd));

  StagingFolder staging{library.MakeStaging()};
  const LevelRow names = SongLibrary::RowFor(name);
  const std::filesystem::path ogg = staging.path / "Music" / "BGM" / (names.musicName + ".ogg");
  if (original) {
    std::ofstream out(ogg, std::ios::binary);
    out << *original;
    if (!out.flush()) throw SongImportError("Could not write " + ogg.string() + ".");
    Say(options, "song kept as it is: " + Fixed(double(original->size()) / 1e6, 1) + " MB of Ogg Vorbis");
  } else {
    content::Audio audio;
    audio.rate = sampleRate;
    audio.channels = 1;
    audio.samples.assign(mono.begin(), mono.end());
    try {
      content::WriteOgg(audio, ogg);
    } catch (const std::exception& e) {
      throw SongImportError(std::string("The song could not be encoded: ") + e.what() + ".");
    }
    Say(options, "song encoded: " + Fixed(double(std::filesystem::file_size(ogg)) / 1e6, 1) + " MB of Ogg Vorbis");
  }

  TrialSetup trial;
  trial.paths = paths;
  trial.folder = staging.path;
  trial.listing = SongLibrary::ListingCsv(library.ListingWith(name, &trial.level));
  trial.roadFile = names.roadName + ".csv";
  trial.cubeFile = names.songName + ".csv";
  const TrialResult played = PlayThrough(level, trial);
  if (!played.won) throw SongImportError(played.reason);
  result.mends = played.mends;
  for (const content::WrittenCube& c : level.cubes) (c.type == "dead" ? result.obstacles : result.pickups)++;
  Say(options, "played through by the autopilot: " + FormatReport(played.report) +
                   (played.mends ? ", after " + std::to_string(played.mends) + " mends" : ""));

  result.level = library.Install(name, ogg, level.RoadCsv(), level.CubeCsv());
  Say(options, "installed as level " + std::to_string(result.level) + ", \"" + name + "\", in " +
                   paths.persistentData.string());
  return result;
}

}  // namespace

ImportResult ImportSamples(std::span<const float> mono, int sampleRate, const engine::AppPaths& paths,
                           const ImportOptions& options) {
  return Import(mono, sampleRate, paths, options, nullptr);
}

ImportResult ImportSong(const std::filesystem::path& file, const engine::AppPaths& paths, const ImportOptions& options) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SongImportError("The file " + file.string() + " cannot be read.");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw SongImportError("The file " + file.string() + " cannot be read.");
  ImportOptions named = options;
  if (named.name.empty()) named.name = file.stem().string();
  SongLibrary(paths).CheckName(SongName(named.name));  // a bad name is told before the decoding
  Say(options, "reading " + file.string() + " (" + Fixed(double(bytes.size()) / 1e6, 1) + " MB)");
  const DecodedSong song = DecodeSong(bytes);
  if (song.format != SongFormat::Ogg) {
    bytes.clear();
    bytes.shrink_to_fit();
  }
  Say(options, std::string("decoded ") + FormatName(song.format) + ": " + std::to_string(song.sampleRate) + " Hz, " +
                   std::to_string(song.channels) + (song.channels == 1 ? " channel, " : " channels, ") +
                   Length(song.Seconds()));
  return Import(song.mono, song.sampleRate, paths, named, song.format == SongFormat::Ogg ? &bytes : nullptr);
}

void RemoveSong(const std::string& name, const engine::AppPaths& paths, const ImportOptions& options) {
  SongLibrary library(paths);
  library.beforeStep = options.beforeInstallStep;
  library.Tidy();
  library.Remove(name);
  Say(options, "removed \"" + name + "\" from " + paths.persistentData.string());
}

}  // namespace songimport
