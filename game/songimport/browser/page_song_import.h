// The song a player picks on the browser page, imported while the game runs: the page decodes
// the file with the browser's own decoder and hands over one channel of samples and a name;
// the import then runs as a task of the game's frame (engine::FrameStage::Tasks), about 25 ms
// of its work a frame (SongImport::RunSlice: the analysis a few spectral frames a step, the
// trial run, a game session of its own, a few of its frames), so the page keeps drawing and
// shows each stage's name while it runs. No frame of the page waits long on an import. When it is installed the game reads the level
// listing again and the song list shows the new card; the data folder is written back to the
// browser's storage. A refusal is told to the page in its one sentence. While it runs, the song
// list's cards of imported songs can be removed (song_list_removal.h), but not during an import;
// a removal is written back to the browser's storage too.
// Does not: decode files, or run two imports at once (a second pick while one runs is refused).
#pragma once

#include <chrono>   // the work in a frame
#include <cstddef>  // sample counts
#include <memory>   // the import under way
#include <string>   // names
#include <vector>   // samples

#include "engine/app/app_info.h"  // the game's folders
#include "game/game_session.h"    // the task's contract
#include "game/songimport/song_list_removal.h"  // removing songs from the list

namespace songimport {
class SongImport;
}

class PageSongImport : public PageSongImportTask {
public:
  // Imports into `session`'s data folder and has it take the new level in.
  explicit PageSongImport(GameSession& session);
  ~PageSongImport() override;

  // Room for `count` samples (one channel, -1..1, zeros) that the page fills; null while an
  // import runs or when there is no room for them.
  float* SampleRoom(std::size_t count) override;
  // Starts an import of the samples in the room at `sampleRate` named `name`, laid at
  // `difficulty`; tells the page at once when it is refused before any stage.
  void Begin(int sampleRate, const std::string& name, songimport::SongDifficulty difficulty) override;
  // Works on the import for a slice of the frame, if one is under way: a task of each frame.
  void Step(engine::Runtime& runtime, float dt) override;
  bool Running() const { return import_ != nullptr; }

private:
  void TakeIn();
  void Finish(bool installed, const std::string& text);
  GameSession& session_;
  engine::AppPaths paths_;
  std::vector<float> room_;  // the next import's samples, as the page writes them
  std::unique_ptr<songimport::SongImport> import_;
  std::chrono::steady_clock::time_point stepStart_;  // when this frame's work began
  std::chrono::steady_clock::duration longest_{};    // the longest frame's work of this import
  int frames_ = 0;                                    // the frames this import worked in
  SongListRemoval removal_;
};
