// Dropping a song file on the game's window imports it as a level. The import runs as a second
// copy of this program (`--import FILE --data-dir DIR`, DIR the running game's data folder), so
// the game keeps its frames and its single instances while the trial run plays the level in
// the other process. The child's stage lines move a small progress bar with the stage's name
// along the bottom of the window; when it has installed the level, the game reads its level
// listing again and the song list gets the new card. A refusal shows its sentence in the bar
// for a few seconds. One import at a time: files dropped meanwhile are passed over (logged).
#pragma once

#include <string>     // the program, the status
#include <sys/types.h>  // the child's id

#include "engine/app/runtime.h"  // FrameSystem

namespace engine {
class Node;
class ImageWidget;
class TextWidget;
}  // namespace engine

class SongDrop : public engine::FrameSystem {
public:
  // `program`: this program's file, run for each import.
  explicit SongDrop(std::string program);
  ~SongDrop() override;
  SongDrop(const SongDrop&) = delete;
  SongDrop& operator=(const SongDrop&) = delete;

  void Step(engine::Runtime& runtime, float dt) override;

  bool Busy() const { return child_ > 0; }
  float Progress() const { return progress_; }
  const std::string& Status() const { return status_; }

private:
  void Start(engine::Runtime& runtime, const std::string& file);
  void Read();
  void Line(const std::string& line);
  void Finish(engine::Runtime& runtime, int status);
  void ShowBar(engine::Runtime& runtime, bool shown);

  std::string program_;
  pid_t child_ = -1;
  int output_ = -1;       // the child's stdout and stderr
  std::string pending_;   // a line not yet ended
  std::string refusal_;   // the child's "beatskate: ..." sentence
  float progress_ = 0;
  std::string status_;
  float hideIn_ = 0;      // seconds the last result stays shown
  engine::Node* bar_ = nullptr;
  engine::ImageWidget* fill_ = nullptr;
  engine::TextWidget* text_ = nullptr;
};

// The game reads "LevelData.csv" again and rebuilds the song list's cards (after an import).
void ReloadLevelListing(engine::Runtime& runtime);
