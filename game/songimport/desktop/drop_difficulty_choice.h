// The choice of difficulty before the import of a song dropped on the window starts: over the
// game's screens, "Add NAME at" with EASY, NORMAL and HARD in the game's button faces (the last
// choice marked in the start button's gold) and CANCEL; Esc (back) cancels too, and a tap beside
// the panel reaches no screen below. The last choice is kept in the preference store
// (kPreference), so the next drop, in this run or a later one, marks it again.
// Does not: start the import (the song drop does, with the answer), or take Enter (the screens
// below would take it as well).
#pragma once

#include <optional>  // the answer
#include <string>    // the file's name

#include "engine/core/object.h"         // the panel's nodes may die with the scene
#include "game/data/song_difficulty.h"  // the difficulties

namespace engine {
class Node;
class Runtime;
}  // namespace engine

class DropDifficultyChoice {
public:
  static constexpr const char* kPreference = "ImportDifficulty";  // the last choice's word

  DropDifficultyChoice() = default;
  ~DropDifficultyChoice();  // the panel goes with it
  DropDifficultyChoice(const DropDifficultyChoice&) = delete;
  DropDifficultyChoice& operator=(const DropDifficultyChoice&) = delete;

  // Shows the choice for the song file named `fileName`.
  void Ask(engine::Runtime& runtime, const std::string& fileName);
  bool Asking() const { return asking_; }

  // The answer, once it is given (reading this frame's back action): the difficulty chosen, or
  // none when the player cancelled; `given` stays false while the player has not answered.
  struct Answer {
    bool given = false;
    std::optional<songimport::SongDifficulty> difficulty;
  };
  Answer Take(engine::Runtime& runtime);

  // The last difficulty chosen (kept in `runtime`'s preferences), Normal before the first.
  static songimport::SongDifficulty Last(engine::Runtime& runtime);

private:
  void Close();
  void Answered(std::optional<songimport::SongDifficulty> difficulty);

  bool asking_ = false;
  Answer answer_;
  engine::Ref<engine::Node> panel_;
};
