#include "game/songimport/song_import.h"

#include <cstdio>    // stage lines
#include <fstream>   // the song file
#include <optional>  // the original file's bytes

#include "engine/audio/audio_clip.h"   // the rates the game plays
#include "engine/audio/ogg_decode.h"   // an Ogg Vorbis file checked as the game reads it
#include "engine/core/errors.h"        // ... and its faults
#include "engine/core/log.h"           // the trial's own words, for developers
#include "engine/files/file_access.h"  // the original file
#include "game/runner/feet_model.h"    // lanes as the sway sees them
#include "game/runner/sway_plan.h"     // the fastest sway the level asks

#include "game/songimport/song_analysis.h"  // beats, onsets, sections
#include "game/songimport/level_checker.h"  // the writer's rules, checked again
#include "game/songimport/song_level.h"     // the level from the analysis
#include "game/songimport/song_library.h"   // installing
#include "game/songimport/song_trial.h"     // the autopilot's trial
#include "game/songimport/song_encoder.h"   // the song as the game plays it
#include "game/songimport/song_wav.h"       // the song where no encoder is built

namespace songimport {
namespace {

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string Length(double seconds) { return SongLength(seconds); }

// 4:56 for 296.6 s.
std::string Clock(double seconds) {
  const int whole = int(seconds);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d", whole / 60, whole % 60);
  return buf;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  if (!out.flush()) throw SongImportError("Could not write " + file.string() + ".");
}

}  // namespace

// The staging folder, removed when the import ends, however it ends.
struct SongImport::Staging {
  std::filesystem::path path;
  ~Staging() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

SongImport::SongImport(std::vector<float> mono, int sampleRate, engine::AppPaths paths, ImportOptions options,
                       std::filesystem::path original, ImportLock held)
    : lock_(std::move(held)), mono_(std::move(mono)), sampleRate_(sampleRate), paths_(std::move(paths)),
      options_(std::move(options)), original_(std::move(original)) {
  if (!lock_.Held()) lock_ = ImportLock::Take(paths_.persistentData);
  result_.name = SongName(options_.name);
  SongLibrary library(paths_);
  library.Tidy();
  library.CheckName(result_.name);
  library.CheckWritable();
  if (sampleRate_ < engine::AudioClip::LowestRate || sampleRate_ > engine::AudioClip::HighestRate)
    throw SongImportError("The song's sample rate is " + std::to_string(sampleRate_) + " Hz; the game plays songs at " +
                          std::to_string(engine::AudioClip::LowestRate) + " to " +
                          std::to_string(engine::AudioClip::HighestRate) + " Hz.");
  result_.seconds = double(mono_.size()) / sampleRate_;
  if (result_.seconds > options_.longestSong)
    throw SongImportError("The song lasts " + Length(result_.seconds) + "; a level takes at most " +
                          Length(options_.longestSong) + " of music.");
  if (result_.seconds < kShortestSong)
    throw SongImportError("The song lasts " + Length(result_.seconds) + "; a level needs at least " +
                          Length(kShortestSong) + " of music.");
}

SongImport::~SongImport() {
  trial_.reset();  // an unfinished trial's game ends before its staging folder goes
}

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
  next_ = stage + 1;
}

void SongImport::RunSlice(const std::function<bool()>& enough) {
  if (Done()) return;
  const std::size_t stage = next_;
  if (stage != 0 && stage != 3) return RunStage();  // the other stages, whole
  next_ = Stages().size();  // a stage that raises ends the import
  const bool over = stage == 0 ? AnalyseSlice(enough) : PlayThroughSlice(enough);
  next_ = over ? stage + 1 : stage;
}

void SongImport::Say(const std::string& line) const {
  if (options_.say) options_.say(line);
}

void SongImport::Analyse() {
  // A line now and then, so that a window following the import sees it is alive.
  float said = 0;
  const AnalysisProgress progress = [&](const char*, float fraction) {
    if (fraction - said < 0.2f || fraction >= 1.0f) return;
    said = fraction;
    Say("analysing the song: " + Fixed(100.0 * fraction, 0) + "%");
  };
  song_ = options_.analyse ? options_.analyse(mono_, sampleRate_) : AnalyseSong(mono_, sampleRate_, progress);
  Analysed();
}

// The analysis a step at a time: each step a few spectral frames (well under a millisecond
// each) or one of the steps before and after them.
bool SongImport::AnalyseSlice(const std::function<bool()>& enough) {
  constexpr std::size_t kFramesPerStep = 16;
  if (options_.analyse) {
    Analyse();
    return true;
  }
  if (!analyser_) analyser_ = std::make_unique<SongAnalyser>(mono_, sampleRate_);
  do {
    const std::string stage = analyser_->Stage();
    if (analyser_->Advance(kFramesPerStep)) {
      song_ = analyser_->Take();
      analyser_.reset();
      Analysed();
      return true;
    }
    const float fraction = analyser_->Fraction();
    if (fraction - said_ >= 0.2f) {
      said_ = fraction;
      Say("analysing the song: " + Fixed(100.0 * fraction, 0) + "%");
    }
    // The steps after the spectral pass (tempo, beats, sections) each take a slice of their own:
    // they are the longest, tens of milliseconds each for a song of a few minutes.
    if (analyser_->Stage() != stage) return false;
  } while (!enough());
  return false;
}

void SongImport::Analysed() {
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
  levelOptions.tuning = TuningFor(options_.difficulty);
  result_.difficulty = options_.difficulty;
  double songEnd = 0;
  try {
    const content::LevelPlan plan = content::PlanSongLevel(song_, levelOptions);
    level_ = content::WriteLevel(plan);
    songEnd = level_.pieces.back().time / 1000.0;
    const std::vector<std::string> faults = content::CheckLevel(level_, songEnd, plan.speed);
    if (!faults.empty()) throw content::LevelError(faults.front());
  } catch (const content::LevelError& e) {
    throw SongImportError(std::string("No level could be laid along this song: ") + e.what() + ".");
  }
  result_.pieces = level_.pieces.size();
  Say("level laid: " + std::to_string(level_.pieces.size()) + " pieces, " + std::to_string(level_.cubes.size()) +
      " cubes, " + Length(songEnd) + ", " + DifficultyWord(options_.difficulty));
}

void SongImport::StoreSong() {
  SongLibrary library(paths_);
  staging_ = std::make_unique<Staging>();
  staging_->path = library.MakeStaging();
  const std::filesystem::path stem = staging_->path / "Music" / "BGM" / SongLibrary::RowFor(result_.name).musicName;
  if (!original_.empty() && KeepOriginal(stem)) {
  } else if (options_.storeAsWav) {
    storedSong_ = stem.string() + ".wav";
    WriteMonoWav(mono_, sampleRate_, storedSong_);
    Say("song stored: " + Fixed(double(std::filesystem::file_size(storedSong_)) / 1e6, 1) + " MB of WAV");
  } else {
    Encode(stem);
  }
  mono_ = {};  // the stored song is all the later stages use
}

// The original Ogg Vorbis file, when the game's own reader takes it as it is now.
bool SongImport::KeepOriginal(const std::filesystem::path& stem) {
  std::optional<std::string> bytes;
  try {
    bytes = engine::ReadWholeFile(original_);
    if (!bytes) throw engine::IOError("it is gone");
    const engine::OggFacts facts = engine::InspectOgg(*bytes);
    if (facts.channels < 1 || facts.channels > 2) throw engine::FormatError(std::to_string(facts.channels) + " channels");
  } catch (const engine::Error& e) {
    engine::Log::Info("import: " + original_.string() + " is encoded again: " + e.what());
    return false;
  }
  mono_ = {};  // not needed any more: the file is the song
  storedSong_ = stem.string() + ".ogg";
  WriteBytes(storedSong_, *bytes);
  Say("song kept as it is: " + Fixed(double(bytes->size()) / 1e6, 1) + " MB of Ogg Vorbis");
  return true;
}

void SongImport::Encode(const std::filesystem::path& stem) {
  storedSong_ = stem.string() + ".ogg";
  double said = 0;
  const auto progress = [&](double fraction) {
    if (fraction - said < 0.2) return;
    said = fraction;
    Say("encoding the song: " + Fixed(100.0 * fraction, 0) + "%");
  };
  EncodeSong(mono_, sampleRate_, storedSong_, progress);
  Say("song encoded: " + Fixed(double(std::filesystem::file_size(storedSong_)) / 1e6, 1) + " MB of Ogg Vorbis");
}

TrialSetup SongImport::MakeTrialSetup() {
  SongLibrary library(paths_);
  const LevelRow names = SongLibrary::RowFor(result_.name);
  TrialSetup trial;
  trial.paths = paths_;
  trial.folder = staging_->path;
  trial.listing = SongLibrary::ListingCsv(library.ListingWith(result_.name, &trial.level));
  trial.roadFile = names.roadName + ".csv";
  trial.cubeFile = names.songName + ".csv";
  trial.say = [this](const std::string& line) { Say(line); };
  return trial;
}

void SongImport::PlayThroughStage() { PlayedThrough(PlayThrough(level_, MakeTrialSetup())); }

// The trial run a frame of its game a step (a run's start and its end a step each).
bool SongImport::PlayThroughSlice(const std::function<bool()>& enough) {
  constexpr int kFramesPerStep = 1;
  if (!trial_) trial_ = std::make_unique<TrialRun>(level_, MakeTrialSetup());
  while (!trial_->Advance(kFramesPerStep))
    if (enough()) return false;
  const TrialResult played = trial_->Result();
  trial_.reset();
  PlayedThrough(played);
  return true;
}

void SongImport::PlayedThrough(const TrialResult& played) {
  if (!played.won) {
    // The trial's own account is for developers (the log); the player gets what it means.
    engine::Log::Error("import: the trial run: " + played.reason);
    if (!played.loaded) throw SongImportError("The level laid along this song could not be loaded: " + played.reason);
    throw SongImportError("The game could not lay a level along this song that can be finished with every pickup "
                          "(its trial run stopped at " + Clock(played.report.runSeconds) + " of " +
                          Clock(played.report.songSeconds) + " after " + std::to_string(played.mends) +
                          " changes); try another recording of the song, or another song.");
  }
  result_.mends = played.mends;
  SwayPlan sway;
  for (const content::WrittenCube& c : level_.cubes) {
    (c.type == "dead" ? result_.obstacles : result_.pickups)++;
    if (c.type != "dead") sway.AddPickup(float(c.time / 1000.0), FeetModel::LateralOf(float(c.location)));
  }
  result_.fastestSway = sway.FastestRate();
  Say("played through by the autopilot: " + FormatReport(played.report) +
      (played.mends ? ", after " + std::to_string(played.mends) + " mends" : ""));
}

void SongImport::Install() {
  SongLibrary library(paths_);
  library.beforeStep = options_.beforeInstallStep;
  result_.level = library.Install(result_.name, storedSong_, level_.RoadCsv(), level_.CubeCsv(), options_.difficulty);
  Say("installed as level " + std::to_string(result_.level) + ", \"" + result_.name + "\", in " +
      paths_.persistentData.string());
  staging_.reset();
}

ImportResult ImportSamples(std::span<const float> mono, int sampleRate, const engine::AppPaths& paths,
                           const ImportOptions& options) {
  SongImport import(std::vector<float>(mono.begin(), mono.end()), sampleRate, paths, options);
  while (!import.Done()) import.RunStage();
  return import.Result();
}

void RemoveSong(const std::string& name, const engine::AppPaths& paths, const ImportOptions& options) {
  const ImportLock lock = ImportLock::Take(paths.persistentData);
  SongLibrary library(paths);
  library.beforeStep = options.beforeInstallStep;
  library.Tidy();
  library.Remove(name);
  if (options.say) options.say("removed \"" + name + "\" from " + paths.persistentData.string());
}

}  // namespace songimport
