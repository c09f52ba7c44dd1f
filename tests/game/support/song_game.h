// The game as the song import's tests start it: on the source tree's assets with the player's
// data in a folder of the test's, and the analysis of a synthesised song known beforehand, so
// an import test does not hang on the analysis's tuning.
#pragma once

#include <filesystem>  // the data folder
#include <memory>      // the runtime
#include <string>      // card titles
#include <vector>      // ... in list order

#include "game/game_session.h"              // the game and its engine
#include "game/songimport/song_analysis.h"  // what the analysis finds

namespace testing_support {

// What the analysis finds in BeatSong(bpm, seconds, rate, firstBeat): its beats, an onset on
// each (the melody on every second one, rising and falling) and two sections, the second loud.
SongAnalysis KnownAnalysis(double bpm, double seconds, double firstBeat = 0.5);

// The game on the source tree's assets with the player's data in `data`, in a session of its
// own (its single instances start empty and end with it); nothing loaded yet.
class GameOn {
public:
  explicit GameOn(const std::filesystem::path& data);
  ~GameOn();
  GameOn(const GameOn&) = delete;
  GameOn& operator=(const GameOn&) = delete;
  GameSession& Session() { return *session_; }
  engine::Runtime& Runtime() { return session_->Runtime(); }

private:
  std::unique_ptr<GameSession> session_;
};

// The titles of the song list's cards, in list order (the game is loaded).
std::vector<std::string> SongListTitles();

}  // namespace testing_support
