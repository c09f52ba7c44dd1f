// Dropping a song file on the game's window imports it as a level; a task of the runtime's
// frame (engine::FrameStage::Tasks) takes the dropped files and follows the import. Before it
// starts, the player chooses the difficulty it is laid at (drop_difficulty_choice.h: EASY,
// NORMAL or HARD, the last choice marked; cancelling imports nothing). The import
// runs as a second copy of this program (`--import FILE --data-dir DIR --difficulty WORD`, DIR the running
// game's data folder, the path handed on as one argument, never through a shell), so the game
// keeps its frames and its single instances while the import's trial run plays the level in
// the other process. The child's stage lines move a progress bar with the stage's name along
// the bottom of the window; once it has installed the level, the game reads its level listing
// again (the song list gets the new card; a song imported again is played from its new files).
// A refusal shows its sentence in the bar for a few seconds. One import at a time: files
// dropped meanwhile (or while the difficulty is being chosen) are passed over with a log line, and an import into a data folder that
// another window or the command line is importing into is refused by the child at once (its
// sentence in the bar). An import that says nothing for a while (kStallSeconds: no stage, no
// progress line) is ended with a sentence, and the player can end one with Esc or a tap on the
// bar; the child is killed, which leaves the data folder as it was (the import installs as one
// change set).
// While it runs, the song list's cards of imported songs can be removed (song_list_removal.h;
// a removal while the dropped song's import holds the data folder is refused by its lock).
// Does not: decode or analyse anything itself.
#pragma once

#include <chrono>       // the child's last sign of life
#include <cstdint>      // level numbers
#include <string>       // the program, the status
#include <sys/types.h>  // the child's id

#include "engine/app/runtime.h"  // FrameSystem
#include "engine/core/object.h"  // the bar's nodes may die with the scene
#include "game/data/song_difficulty.h"                // what the import lays
#include "game/songimport/desktop/drop_difficulty_choice.h"  // ... chosen first
#include "game/songimport/song_list_removal.h"        // removing songs from the list

namespace engine {
class Node;
class ImageWidget;
class TextWidget;
}  // namespace engine
class GameSession;

// What one line of the import's output says.
struct ImportLine {
  enum class Kind { Other, Stage, Installed, Refusal };
  Kind kind = Kind::Other;
  float progress = -1;  // a stage line: how far the import is once it is said
  std::string text;     // a stage: what runs now; installed: the level's name; refusal: the sentence
  int32_t level = 0;    // installed: the level number
};
ImportLine ReadImportLine(const std::string& line);

class SongDrop : public engine::FrameSystem {
public:
  // Seconds an import may go without a line before it is ended.
  static constexpr float kStallSeconds = 60.0f;

  // `session`: the game the imported levels go to; `program`: this program's file, run for each
  // import; `stallSeconds`: see kStallSeconds.
  SongDrop(GameSession& session, std::string program, float stallSeconds = kStallSeconds);
  // An import still running is stopped (it leaves nothing behind: the import writes atomically).
  ~SongDrop() override;
  SongDrop(const SongDrop&) = delete;
  SongDrop& operator=(const SongDrop&) = delete;

  // Takes the files dropped before this frame, follows the running import, keeps the bar.
  void Step(engine::Runtime& runtime, float dt) override;

  bool Busy() const { return child_ > 0; }
  // The difficulty of a dropped song is being chosen; its import has not started.
  bool Choosing() const { return choice_.Asking(); }
  float Progress() const { return progress_; }
  // The bar's text: the file and its stage, the result or the refusal.
  const std::string& Status() const { return status_; }
  bool BarShown() const;

  // Seconds the bar stays after an import ends.
  static constexpr float kShowDone = 4.0f;
  static constexpr float kShowRefusal = 6.0f;

private:
  void Start(engine::Runtime& runtime, const std::string& file, songimport::SongDifficulty difficulty);
  void Read();
  void Take(const std::string& line);
  void Finish(int status);  // the child's exit status
  void Stop(const std::string& sentence);  // ends the child's import before it is done
  void ShowBar(engine::Runtime& runtime, bool shown);
  void Refuse(engine::Runtime& runtime, const std::string& sentence);

  GameSession& session_;
  std::string program_;
  float stallSeconds_;
  std::chrono::steady_clock::time_point lastLine_;  // when the child last said something
  bool cancelAsked_ = false;                        // a tap on the bar
  pid_t child_ = -1;
  int output_ = -1;      // the child's stdout and stderr
  std::string pending_;  // output not yet ended by a line break
  std::string file_;     // the dropped file's name, for the bar
  std::string refusal_;  // the child's "beatskate: ..." sentence
  std::string name_;     // the installed level's name
  int32_t level_ = 0;    // ... and number
  float progress_ = 0;
  bool failed_ = false;
  std::string status_;
  float hideIn_ = 0;  // seconds the last result stays shown
  engine::Ref<engine::Node> bar_;
  engine::Ref<engine::ImageWidget> fill_;
  engine::Ref<engine::TextWidget> text_;
  DropDifficultyChoice choice_;
  std::string asked_;  // the dropped file the choice is for
  SongListRemoval removal_;
};
