#include "game/songimport/browser/page_song_import.h"

#include <emscripten/emscripten.h>  // EM_JS

#include <algorithm>  // the longest slice
#include <chrono>     // the slice's time
#include <exception>  // faults of a stage
#include <new>        // no room for a long song
#include <utility>    // the samples handed on

#include "engine/core/log.h"               // the trial's game lines kept off the console
#include "game/game_session.h"             // the new level taken in
#include "game/songimport/song_import.h"   // the import
#include "game/songimport/song_library.h"  // a name not taken

// The page's progress line: stage `index` (from 0) of `count`, by name.
EM_JS(void, beatskate_import_stage, (int index, int count, const char* name), {
  if (Module['onImportStage']) Module['onImportStage'](index, count, UTF8ToString(name));
});

// The import's end: installed (1) or refused (0), with the sentence to show, the longest the
// import worked within one frame, in milliseconds, and the number of frames it worked in (the
// browser test reads both).
EM_JS(void, beatskate_import_done, (int installed, const char* text, double longestMs, int frames), {
  if (Module['onImportDone']) Module['onImportDone'](installed, UTF8ToString(text), longestMs, frames);
});

// Writes the data folder back to the browser's storage (it outlives a reload there).
EM_JS(void, beatskate_store_data, (), {
  if (Module['storeData']) Module['storeData']();
});

namespace {
// The import's work in a frame: with the game's own frame, well within the 100 ms a frame may
// take before the page feels stuck.
constexpr std::chrono::milliseconds kSliceTime{25};
}  // namespace

PageSongImport::PageSongImport(GameSession& session)
    : session_(session),
      paths_(session.Runtime().Paths()),
      removal_(
          paths_, [this] { return import_ ? std::string("A song is being added; remove songs once it is done.") : std::string(); },
          [] { beatskate_store_data(); }) {}
PageSongImport::~PageSongImport() = default;

float* PageSongImport::SampleRoom(std::size_t count) {
  if (import_) return nullptr;
  try {
    room_.assign(count, 0.0f);
  } catch (const std::bad_alloc&) {
    room_ = {};
    return nullptr;
  }
  return room_.data();
}

void PageSongImport::Begin(int sampleRate, const std::string& name, songimport::SongDifficulty difficulty) {
  if (import_) {
    beatskate_import_done(0, "A song is being added already; wait until it is done.", 0.0, 0);
    return;
  }
  stepStart_ = std::chrono::steady_clock::now();
  longest_ = {};
  frames_ = 0;
  std::vector<float> mono = std::move(room_);
  room_ = {};
  songimport::ImportOptions options;
  options.storeAsWav = true;
  options.difficulty = difficulty;
  try {
    engine::LogCapture quiet;
    options.name = songimport::SongLibrary(paths_).FreeName(name);  // the page has no name field
    import_ = std::make_unique<songimport::SongImport>(std::move(mono), sampleRate, paths_, options);
  } catch (const std::exception& e) {
    Finish(false, e.what());
    return;
  }
  const auto& stages = songimport::SongImport::Stages();
  beatskate_import_stage(0, int(stages.size()), stages.front().c_str());
}

void PageSongImport::Step(engine::Runtime& /*runtime*/, float /*dt*/) {
  removal_.Offer();
  if (!import_) return;
  stepStart_ = std::chrono::steady_clock::now();
  ++frames_;
  if (import_->Done()) {
    TakeIn();
    return;
  }
  const auto& stages = songimport::SongImport::Stages();
  const std::size_t stage = import_->NextStage();
  try {
    // The trial run's game writes its start-up lines to the log, which the page shows in the
    // console; the stages say what matters.
    engine::LogCapture quiet;
    // A slice of the stage a frame, so the page keeps drawing (and the browser finds it alive)
    // while the analysis and the trial run go on.
    const auto end = stepStart_ + kSliceTime;
    import_->RunSlice([&] { return std::chrono::steady_clock::now() >= end; });
  } catch (const songimport::SongImportError& e) {
    Finish(false, e.what());
    return;
  } catch (const std::exception& e) {
    Finish(false, std::string("The song could not be added: ") + e.what());
    return;
  }
  if (import_->NextStage() != stage && !import_->Done())
    beatskate_import_stage(int(import_->NextStage()), int(stages.size()), stages[import_->NextStage()].c_str());
  longest_ = std::max(longest_, std::chrono::steady_clock::now() - stepStart_);  // the game takes it in next frame
}

void PageSongImport::TakeIn() {
  const songimport::ImportResult result = import_->Result();
  try {
    session_.TakeInImportedLevel(result.level);
  } catch (const std::exception& e) {
    Finish(false, "\"" + result.name + "\" is installed, but the level listing could not be read again: " + e.what());
    return;
  }
  Finish(true, "\"" + result.name + "\" is level " + std::to_string(result.level) + " (" +
                   songimport::DifficultyTitle(result.difficulty) + "): pick its card to skate it.");
}

void PageSongImport::Finish(bool installed, const std::string& text) {
  import_.reset();
  beatskate_store_data();
  longest_ = std::max(longest_, std::chrono::steady_clock::now() - stepStart_);
  beatskate_import_done(installed ? 1 : 0, text.c_str(), std::chrono::duration<double, std::milli>(longest_).count(),
                        frames_);
}

std::unique_ptr<PageSongImportTask> GameSession::PageImportTask() { return std::make_unique<PageSongImport>(*this); }
