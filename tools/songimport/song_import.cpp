/*
 * Turns decoded samples into an installed level in five stages that must run in order, one for
 * each call of RunStage. The constructor takes the import lock, settles the name and refuses songs
 * of unfit length before any stage runs. Each stage leaves its product in a member for the next:
 * the analysis, the level tables, then the song file in a staging folder, which the autopilot's
 * trial reads and the install moves from. A fault anywhere raises SongImportError, and the staging
 * folder goes with the object that owns it. Removing a song takes the same lock, so it cannot
 * overlap an import.
 */
#include "tools/songimport/song_import.h"

#include <cstdio>   // stage lines
#include <fstream>  // the song file

#include "game/songimport/song_analysis.h"   // beats, onsets, sections
#include "tools/content/level_checker.h"     // the writer's rules, checked again
#include "tools/content/song_level.h"        // the level from the analysis
#include "tools/songimport/song_library.h"   // installing
#include "tools/songimport/song_trial.h"     // the autopilot's trial
#include "tools/songimport/song_wav.h"       // the song where no encoder is built
#if BEATSKATE_SONG_ENCODER
#include "tools/content/ogg_writer.h"        // the song as the game plays it
#endif

namespace songimport {

#if BEATSKATE_SONG_ENCODER
const bool kSongEncoderBuilt = true;
#else
// Without the encoder StoreSong can only keep an original file or write WAV; any other request
// raises there, after the analysis and the laying are done.
const bool kSongEncoderBuilt = false;
#endif

namespace {

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Minutes start at exactly 120 s: 90 gives "90.0 s", 150 gives "2.5 minutes".
std::string Length(double seconds) {
  if (seconds < 120) return Fixed(seconds, 1) + " s";
  return Fixed(seconds / 60.0, 1) + " minutes";
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  // The stream buffers its writes, so a full disk may show only at the flush; a file that failed
  // to open is caught here too.
  if (!out.flush()) throw SongImportError("Could not write " + file.string() + ".");
}

}  // namespace

// The staging folder, removed when the import ends, however it ends.
struct SongImport::Staging {
  // Empty until the folder has been made; the destructor then has nothing to remove.
  std::filesystem::path path;
  ~Staging() {
    // The error code keeps a failed removal from throwing out of a destructor that may be running
    // while another exception unwinds.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

SongImport::SongImport(std::vector<float> mono, int sampleRate, engine::AppPaths paths, ImportOptions options,
                       std::string original, ImportLock held)
    : lock_(std::move(held)), mono_(std::move(mono)), sampleRate_(sampleRate), paths_(std::move(paths)),
      options_(std::move(options)), original_(std::move(original)) {
  // ImportSong hands over the lock it already holds; ImportSamples hands over none. Either way it
  // is held before Tidy, which would otherwise delete the staging folder of an import still
  // running.
  if (!lock_.Held()) lock_ = ImportLock::Take(paths_.persistentData);
  result_.name = SongName(options_.name);
  SongLibrary library(paths_);
  library.Tidy();
  library.CheckName(result_.name);
  // Must come before the division below. The limits themselves are allowed: 882000 samples at
  // 44100 Hz make 20.0 s and pass.
  if (sampleRate_ <= 0) throw SongImportError("The song has no sample rate.");
  result_.seconds = double(mono_.size()) / sampleRate_;
  if (result_.seconds < kShortestSong)
    throw SongImportError("The song lasts " + Length(result_.seconds) + "; a level needs at least 20 s of music.");
  if (result_.seconds > kLongestSong)
    throw SongImportError("The song lasts " + Length(result_.seconds) + "; a level takes at most 20 minutes of music.");
}

// Defined here because destroying the staging pointer needs the complete Staging type, which the
// header does not have.
SongImport::~SongImport() = default;

// The order must match the cases in RunStage, and the count marks the end of the import.
const std::vector<std::string>& SongImport::Stages() {
  static const std::vector<std::string> stages = {"analysing the song", "laying the level", "storing the song",
                                                  "playing it through", "installing"};
  return stages;
}

void SongImport::RunStage() {
  if (Done()) return;
  const std::size_t stage = next_;
  next_ = Stages().size();  // a stage that raises ends the import
  switch (stage) {
    case 0: Analyse(); break;
    case 1: Lay(); break;
    case 2: StoreSong(); break;
    case 3: PlayThroughStage(); break;
    default: Install(); break;
  }
  // Reached only when the stage returned. If stage 1 raises, next_ stays at 5 and no later stage
  // can run on half-made results.
  next_ = stage + 1;
}

void SongImport::Say(const std::string& line) const {
  if (options_.say) options_.say(line);
}

void SongImport::Analyse() {
  song_ = options_.analyse ? options_.analyse(mono_, sampleRate_) : AnalyseSong(mono_, sampleRate_);
  // The analysis reports an unsuitable song as text in its result, so it is turned into an
  // exception here.
  if (!song_.refusal.empty()) throw SongImportError(song_.refusal);
  result_.bpm = song_.tempoBpm;
  result_.beats = song_.beats.size();
  Say("analysed: " + Fixed(song_.tempoBpm, 1) + " beats a minute, " + std::to_string(song_.beats.size()) +
      " beats, " + std::to_string(song_.onsets.size()) + " onsets, " + std::to_string(song_.sections.size()) +
      " sections");
}

void SongImport::Lay() {
  content::SongLevelOptions levelOptions;
  levelOptions.name = "\"" + result_.name + "\"";
  double songEnd = 0;
  try {
    const content::LevelPlan plan = content::PlanSongLevel(song_, levelOptions);
    level_ = content::WriteLevel(plan);
    // Piece times are in milliseconds: a last piece at 95000 ends the song at 95.0 s.
    songEnd = level_.pieces.back().time / 1000.0;
    const std::vector<std::string> faults = content::CheckLevel(level_, songEnd, plan.speed);
    // Only the first fault is told; raising it as LevelError lets the handler below word it like a
    // fault of the planner.
    if (!faults.empty()) throw content::LevelError(faults.front());
  } catch (const content::LevelError& e) {
    throw SongImportError(std::string("No level could be laid along this song: ") + e.what() + ".");
  }
  result_.pieces = level_.pieces.size();
  Say("level laid: " + std::to_string(level_.pieces.size()) + " pieces, " + std::to_string(level_.cubes.size()) +
      " cubes, " + Length(songEnd));
}

void SongImport::StoreSong() {
  SongLibrary library(paths_);
  // The owner exists before the folder does, so any later exception still removes it.
  staging_ = std::make_unique<Staging>();
  staging_->path = library.MakeStaging();
  const std::filesystem::path stem = staging_->path / "Music" / "BGM" / SongLibrary::RowFor(result_.name).musicName;
  if (!original_.empty()) {
    // The extension is appended, not replaced: replacing would cut a name such as "Part 1.5" at
    // its dot.
    storedSong_ = stem.string() + ".ogg";
    WriteBytes(storedSong_, original_);
    Say("song kept as it is: " + Fixed(double(original_.size()) / 1e6, 1) + " MB of Ogg Vorbis");
    original_ = {};
  } else if (options_.storeAsWav) {
    storedSong_ = stem.string() + ".wav";
    WriteBytes(storedSong_, MonoWavBytes(mono_, sampleRate_));
    Say("song stored: " + Fixed(double(std::filesystem::file_size(storedSong_)) / 1e6, 1) + " MB of WAV");
  } else {
#if BEATSKATE_SONG_ENCODER
    storedSong_ = stem.string() + ".ogg";
    content::Audio audio;
    audio.rate = sampleRate_;
    audio.channels = 1;
    audio.samples.assign(mono_.begin(), mono_.end());
    try {
      content::WriteOgg(audio, storedSong_);
    } catch (const std::exception& e) {
      throw SongImportError(std::string("The song could not be encoded: ") + e.what() + ".");
    }
    Say("song encoded: " + Fixed(double(std::filesystem::file_size(storedSong_)) / 1e6, 1) + " MB of Ogg Vorbis");
#else
    throw SongImportError("This build has no Ogg Vorbis encoder; the song can only be stored as WAV.");
#endif
  }
  mono_ = {};  // the stored song is all the later stages use
}

void SongImport::PlayThroughStage() {
  SongLibrary library(paths_);
  const LevelRow names = SongLibrary::RowFor(result_.name);
  TrialSetup trial;
  trial.paths = paths_;
  trial.folder = staging_->path;
  // ListingWith also fills in trial.level, the number the song gets in this listing.
  trial.listing = SongLibrary::ListingCsv(library.ListingWith(result_.name, &trial.level));
  trial.roadFile = names.roadName + ".csv";
  trial.cubeFile = names.songName + ".csv";
  const TrialResult played = PlayThrough(level_, trial);
  if (!played.won) throw SongImportError(played.reason);
  result_.mends = played.mends;
  // Cubes of type "dead" count as obstacles, those of every other type as pickups.
  for (const content::WrittenCube& c : level_.cubes) (c.type == "dead" ? result_.obstacles : result_.pickups)++;
  Say("played through by the autopilot: " + FormatReport(played.report) +
      (played.mends ? ", after " + std::to_string(played.mends) + " mends" : ""));
}

void SongImport::Install() {
  SongLibrary library(paths_);
  library.beforeStep = options_.beforeInstallStep;
  result_.level = library.Install(result_.name, storedSong_, level_.RoadCsv(), level_.CubeCsv());
  Say("installed as level " + std::to_string(result_.level) + ", \"" + result_.name + "\", in " +
      paths_.persistentData.string());
  // Only now, since the install moves the song out of this folder.
  staging_.reset();
}

ImportResult ImportSamples(std::span<const float> mono, int sampleRate, const engine::AppPaths& paths,
                           const ImportOptions& options) {
  // The samples are copied because the import owns its own and frees them once the song is stored.
  SongImport import(std::vector<float>(mono.begin(), mono.end()), sampleRate, paths, options);
  while (!import.Done()) import.RunStage();
  return import.Result();
}

void RemoveSong(const std::string& name, const engine::AppPaths& paths, const ImportOptions& options) {
  // Held until the function returns, so Tidy and Remove never work beside an import.
  const ImportLock lock = ImportLock::Take(paths.persistentData);
  SongLibrary library(paths);
  library.beforeStep = options.beforeInstallStep;
  library.Tidy();
  library.Remove(name);
  if (options.say) options.say("removed \"" + name + "\" from " + paths.persistentData.string());
}

}  // namespace songimport
