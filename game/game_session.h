// GameSession: the one contract between the game and what runs it — the desktop window and the
// headless run (app/), the browser page (app/web_main.cpp), the benchmarks (bench/), the tests'
// support and the song import's trial run. They include this header and no other of the game's;
// every call has one comment saying what it does.
//
// A session is one running game: an engine runtime (scene, resources, preferences, sound) with
// the game's single instances, which live in that runtime and end with it, so two sessions in
// one process (the trial run of an imported song beside the player's game) never share one. A
// new session's runtime is current from its start to its end, and the session made before it
// is current again afterwards; the calls below act on the current one, so a session made
// beside another ends before the other is called again. The class catalogue (type registry) is
// the process's: it is filled and sealed once, before the first session.
//
// The order of calls: RegisterTypes (once per process); a session made; Load; then frames,
// which the caller runs — a shell's loop calls Runtime().Frame (through the engine's AppLoop),
// PlayLevel runs them itself. Around the frames a caller may select a level, drive a run, read
// the game's state, take in an imported level.
//
// The songs of the player's own (the last group of calls) are the song import's, defined with it
// in game/songimport/: it plays its trial run through this contract, so this contract's own
// source never includes it. Some are the desktop's only (they decode files, run a second copy
// of the program) and some the browser's (the page decodes the file); each says which.
// Does not: open windows, draw, pace frames or choose the sound device (the caller plugs the
// engine's window, renderer and loop into Runtime()).
#pragma once

#include <cstddef>     // samples, counts
#include <cstdint>     // frames, levels
#include <filesystem>  // the save's folder, song files
#include <functional>  // a caller's own classes
#include <memory>      // the runtime, the driven run
#include <optional>    // a button found or not
#include <ostream>     // the save report
#include <string>      // errors, names
#include <vector>      // scripts, songs, pickups

#include <glm/vec2.hpp>  // where a button is

#include "engine/app/app_info.h"        // the game's folders, for an import
#include "engine/app/runtime.h"         // the engine instance and its configuration, frame tasks
#include "game/autoplay/run_reports.h"  // a run's options, progress and summary, the state report
#include "game/data/song_difficulty.h"  // an imported song's difficulty

namespace engine {
class TypeRegistry;
}
class LevelDriver;
class PlayerRunPilot;

// A level's song the browser page fetches: its name (the file "<name>.ogg" beside the page)
// and the resource path the game loads it by.
struct SongToFetch {
  std::string name;
  std::string assetPath;
};

// What `beatskate --analyse FILE` prints: the song's tempo, its beats and its onsets.
struct SongReading {
  std::string failure;  // why there is no reading (the file, the format or the song refused); empty: read
  double tempoBpm = 0;
  std::vector<double> beats;   // seconds, ascending
  std::vector<double> onsets;  // seconds, ascending
};

// How an import or a removal tells what it does, and how it names the song.
struct SongImportOptions {
  std::string name;                             // the level's name; empty: the file's name
  std::function<void(const std::string&)> say;  // one line per stage (and progress within long ones)
  songimport::SongDifficulty difficulty = songimport::SongDifficulty::Normal;  // what the level asks
};

// What an import or a removal came to.
struct SongImportOutcome {
  bool done = false;
  std::string name;  // the level's name
  int level = 0;     // the level it was installed as
  std::size_t pickups = 0, obstacles = 0;
  float fastestSway = 0;               // the fastest sway the level asks, per second
  std::string failure;                 // why not: one sentence for the player
  std::vector<std::string> logErrors;  // the error lines the game logged meanwhile (its trial run's)
};

// The browser page's import of a song the player picked (the browser's build): a task of the
// game's frame (engine::FrameStage::Tasks) that works on it a slice of each frame (the analysis
// and the trial run, a session of its own, spread over many frames, so no frame of the page
// waits long); the page shows each stage and the end (the page's own hooks).
class PageSongImportTask : public engine::FrameSystem {
public:
  // Room for `count` samples (one channel, -1..1) that the page fills; null while an import
  // runs or when there is no room for them.
  virtual float* SampleRoom(std::size_t count) = 0;
  // Starts the import of the samples in the room at `sampleRate`, named after `name` (a name
  // not taken yet), laid at `difficulty` (the page's choice); a refusal before any stage is told
  // to the page at once.
  virtual void Begin(int sampleRate, const std::string& name, songimport::SongDifficulty difficulty) = 0;
};

struct SessionConfig {
  engine::RuntimeConfig runtime;  // folders, sound output, preferences
  // The device answers quietly and never vibrates (the trial run: every pickup would otherwise
  // vibrate the player's phone).
  bool quietDevice = false;
};

class GameSession {
public:
  // Fills the class catalogue with the engine's classes, the game's and then `extra` (a
  // shell's own, such as the demo scene's behaviours), in that order, and seals it. Once per
  // process, before the first session.
  static void RegisterTypes(const std::function<void(engine::TypeRegistry&)>& extra = {});
  // Registers the game's classes only, after the engine's, for a caller that fills and seals
  // the catalogue itself (a test program, which adds its fixture classes after them).
  static void RegisterGameTypes(engine::TypeRegistry& registry);
  // Prints the save kept in `dataFolder` decoded, or why a value is not read (`--save show`);
  // answers the exit code (1: the file could not be read). Needs no session.
  static int ShowSave(const std::filesystem::path& dataFolder, std::ostream& out);
  // Moves the save in `dataFolder` aside, so the next start has none (`--save reset`).
  static int ResetSave(const std::filesystem::path& dataFolder, std::ostream& out);

  // Runs the start-up hook that comes before the first load, then makes the session's runtime,
  // which is current from now on.
  explicit GameSession(SessionConfig config = {});
  // Ends the runtime: dirty preferences saved, the single instances ended, the runtime that was
  // current before this one current again.
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // The engine instance the game runs in, for the window, the renderer and the frames.
  engine::Runtime& Runtime() { return *runtime_; }

  // Loads the start scene, which runs the game's load sequence, then the start-up hooks that
  // come after it. Empty when the game loaded, else why not (a damaged table's file and line, a
  // missing template); the game then stays unloaded.
  std::string Load();
  // The last Load's failure; empty while it has not failed.
  const std::string& LoadError() const { return loadError_; }
  bool Loaded() const { return loaded_; }

  // Empty when the level listing has `level`, else one line naming the levels there are.
  std::string LevelChoiceError(int level) const;
  // The current level, as saved.
  int CurrentLevel() const;
  // Makes `level` current (it is saved) and shows its start screen; a level that cannot be
  // entered shows the level error screen and leaves the one before current.
  void SelectLevel(int level);

  // Plays one level on the loaded game, running the frames itself until the win or fail screen
  // shows (or the time limit); a level that cannot be entered ends the run as "error".
  LevelRunReport PlayLevel(const LevelRunOptions& options);
  // Starts a run that the caller's frames drive (the window): from now on call BeforeFrame
  // before each Runtime().Frame and AfterFrame after it. The level is chosen and its start
  // control pressed in the first frames; the run goes on until Progress() says done.
  void DriveRun(const LevelRunOptions& options);
  // Feeds the input of the coming frame of `dt` seconds to the driven run, or to the run the
  // player started while AutopilotPlayerRuns is on (neither: nothing).
  void BeforeFrame(float dt);
  // Looks at what the frame did: the run's start, its end, its time.
  void AfterFrame(float dt);
  // Where the driven run stands.
  RunProgress Progress() const;
  // The cube table indices of the current level's pickups still on the track.
  std::vector<int> PickupsLeft() const;
  // While on, the autopilot steers every run the player starts (BeforeFrame feeds it, and no run
  // is driven): planned at the run's start, a paused run resumed with a tap, the finger lifted
  // at the run's end. The browser page's tooling, for the gallery of its moments.
  void AutopilotPlayerRuns(bool on);
  // The centre, in window coordinates, of the shown button whose node is named `name` (of
  // several, the one drawn last; "Card#3": the third called Card); none when it is not on
  // screen. Tools tap buttons there wherever the layout puts them.
  std::optional<glm::vec2> ButtonCentre(const std::string& name) const;

  // The game's state now, with the frames the caller counted; zeros and no screen while the
  // game is not loaded.
  StateReport State(int64_t frames) const;
  // Every level's song the browser page must fetch, the current level's first, each once;
  // songs in the player's data folder (imported ones) are not fetched.
  std::vector<SongToFetch> SongsToFetch() const;

  // The developer switches: with `open`, `level` replaces the saved level of records made from
  // now on and `invincible` lets the runner pass through obstacles.
  void SetDebug(bool open, int level, bool invincible = false);

  // Songs of the player's own, made levels (game/songimport/).
  //
  // Decodes the song file (Ogg Vorbis, WAV, FLAC, MP3) and analyses it, without importing it
  // (`--analyse`); needs no session (desktop build).
  static SongReading AnalyseSongFile(const std::filesystem::path& file);
  // Imports the song file as a level of the data folder `paths.persistentData`, with a line per
  // stage; its trial run plays the game in a session of its own, so the classes must be
  // registered first (RegisterTypes). Needs no session (`--import`; desktop build).
  static SongImportOutcome ImportSongFile(const std::filesystem::path& file, const engine::AppPaths& paths,
                                          const SongImportOptions& options);
  // Takes the imported song `name` out of that data folder again (`--remove`; desktop build).
  static SongImportOutcome RemoveSong(const std::string& name, const engine::AppPaths& paths,
                                      const SongImportOptions& options);
  // A song imported as `level` while the game runs: the game reads its level listing again and
  // the song list gets a card for each new row; a level whose song and tables were replaced is
  // played from the new files. Raises the listing's error when it cannot be read (the one read
  // before stays).
  void TakeInImportedLevel(int level);
  // Songs dropped on the window imported as levels while this session runs (desktop build): a
  // task for the caller to add to the runtime's FrameStage::Tasks (and remove before the
  // session ends). Each import runs as a second copy of `program` (this program's file), so the
  // game keeps its frames; a bar along the bottom follows it, Esc or a tap on it cancels it.
  std::unique_ptr<engine::FrameSystem> SongDropTask(const std::string& program);
  // The page's import of a picked song (browser build), into this session's data folder; see
  // PageSongImportTask. The caller adds it to FrameStage::Tasks.
  std::unique_ptr<PageSongImportTask> PageImportTask();

private:
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<LevelDriver> driver_;  // the run the caller's frames drive
  std::unique_ptr<PlayerRunPilot> playerPilot_;  // steering the player's runs, while on
  std::string loadError_;
  bool loaded_ = false;
};
