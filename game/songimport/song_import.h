// Importing a player's song as a level, from decoded samples: checked (20 s to 20 minutes, not
// silent, a steady beat), analysed, laid out as a level (level_laying.h), stored as the song
// the game plays (Ogg Vorbis where the build has the encoder, else WAV), played through by the
// autopilot (and mended) in a staging folder, and installed in the persistent data folder.
// Any refusal or fault raises SongImportError with one clear sentence, and nothing is installed.
//
// SongImport runs one stage per call, or a slice of one (RunSlice: a caller with frames to keep
// short, the browser page, spreads the analysis and the trial run over many), so that such a
// caller can show each stage's name while it runs; ImportSamples runs them all. Each stage
// reports one line. Reading song files is song_file_import.h's (the desktop's decoders).
// Runs once per import, never per frame. The trial run is a game session of its own, so it may
// run beside a game — between its frames or as a task of one (the browser page's import) — and
// leave the game's single instances as they were.
#pragma once

#include <filesystem>  // the staging folder
#include <functional>  // stage lines
#include <memory>      // the staging folder's holder
#include <span>        // samples
#include <string>      // names
#include <vector>      // samples

#include "engine/app/app_info.h"                // the game's folders
#include "game/songimport/import_lock.h"        // one import at a time
#include "game/songimport/song_analysis.h"      // the analysis
#include "game/songimport/difficulty_tuning.h"  // what the level asks
#include "game/songimport/song_encoder.h"       // whether songs are encoded
#include "game/songimport/level_laying.h"       // the level laid
#include "game/songimport/song_import_error.h"  // SongImportError
#include "game/songimport/song_limits.h"        // lengths
#include "game/songimport/song_trial.h"         // the trial run

namespace songimport {

struct ImportOptions {
  std::string name;                              // empty: from the file's name
  std::function<void(const std::string&)> say;   // one line per stage
  std::function<void(const char*)> beforeInstallStep;  // tests: stop an install there
  // The analysis to use; empty: AnalyseSong. Tests of the later stages hand in a fixed one.
  std::function<SongAnalysis(std::span<const float>, int)> analyse;
  // The song is stored as WAV rather than encoded to Ogg Vorbis.
  bool storeAsWav = !kSongEncoderBuilt;
  // The longest song taken, in seconds (tests use a short one).
  double longestSong = kLongestSong;
  SongDifficulty difficulty = SongDifficulty::Normal;
};

struct ImportResult {
  std::string name;
  int level = 0;
  double seconds = 0;  // the song's length
  double bpm = 0;
  std::size_t beats = 0, pieces = 0, pickups = 0, obstacles = 0;
  int mends = 0;
  SongDifficulty difficulty = SongDifficulty::Normal;
  float fastestSway = 0;  // the fastest sway the installed level asks, per second
};

class SongImport {
public:
  // Takes the data folder's import lock (unless `held` is it already) and keeps it until the
  // import is over; tidies what interrupted imports left; checks the name, that the data
  // folder can be written, the song's rate and its length (raising SongImportError) before
  // any work. `options.name` is required. `original` names the song's own file when it is an
  // Ogg Vorbis file the game plays as it is (encoding again would cost time and sound); it is
  // copied when the song is stored, and encoded from the samples if the game's reader refuses it.
  SongImport(std::vector<float> mono, int sampleRate, engine::AppPaths paths, ImportOptions options,
             std::filesystem::path original = {}, ImportLock held = {});
  ~SongImport();
  SongImport(const SongImport&) = delete;
  SongImport& operator=(const SongImport&) = delete;

  // The stages, in order; NextStage() is the index of the one the next RunStage() runs.
  static const std::vector<std::string>& Stages();
  std::size_t NextStage() const { return next_; }
  bool Done() const { return next_ >= Stages().size(); }
  // Runs the next stage; raises SongImportError (the import is then over, nothing installed).
  void RunStage();
  // Works on the next stage until `enough()` answers true between two of its steps, or the stage
  // ends (NextStage() then moves on): the analysis goes a few spectral frames a step and the
  // trial run a few frames of its game, so a caller with frames to keep short (the browser
  // page) spreads them over its frames; the other stages run whole. What it installs is
  // RunStage's, however the stages were cut. Raises as RunStage does.
  void RunSlice(const std::function<bool()>& enough);
  const ImportResult& Result() const { return result_; }

private:
  void Say(const std::string& line) const;
  bool KeepOriginal(const std::filesystem::path& stem);
  void Encode(const std::filesystem::path& stem);
  void Analyse();
  bool AnalyseSlice(const std::function<bool()>& enough);
  void Analysed();
  TrialSetup MakeTrialSetup();
  bool PlayThroughSlice(const std::function<bool()>& enough);
  void PlayedThrough(const TrialResult& played);
  void Lay();
  void StoreSong();
  void PlayThroughStage();
  void Install();

  ImportLock lock_;  // first in, last out: held while anything below is alive
  std::vector<float> mono_;
  int sampleRate_ = 0;
  engine::AppPaths paths_;
  ImportOptions options_;
  std::filesystem::path original_;
  std::size_t next_ = 0;
  SongAnalysis song_;
  std::unique_ptr<SongAnalyser> analyser_;  // the analysis under way, in slices
  float said_ = 0;                          // the analysis' progress last told
  std::unique_ptr<TrialRun> trial_;         // the trial run under way, in slices
  content::WrittenLevel level_;
  struct Staging;
  std::unique_ptr<Staging> staging_;
  std::filesystem::path storedSong_;
  ImportResult result_;
};

// All stages at once, from samples already decoded (one channel, -1..1); `options.name` is
// required.
ImportResult ImportSamples(std::span<const float> mono, int sampleRate, const engine::AppPaths& paths,
                           const ImportOptions& options);
// Takes an imported song out again, holding the import lock meanwhile.
void RemoveSong(const std::string& name, const engine::AppPaths& paths, const ImportOptions& options = {});

}  // namespace songimport
