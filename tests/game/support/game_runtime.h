// A running engine for game tests: a game session (game/game_session.h) on the test assets
// under tests/game/fixtures/assets with its own empty data folder (removed afterwards), the
// debug switches off, nothing loaded. The game's single instances (managers, setting assets,
// current records, the event table) are the session's runtime's, so every test starts like a
// first run whatever ran before it.
#pragma once

#include <filesystem>  // temporary folder
#include <memory>      // the session

#include "game/game_session.h"  // the game and its engine

namespace testing_support {

class GameRuntime {
public:
  GameRuntime();
  ~GameRuntime();
  GameSession& Session() { return *session_; }
  engine::Runtime& Runtime() { return session_->Runtime(); }
  engine::Scene& Scene() { return Runtime().GetScene(); }
  const std::filesystem::path& DataFolder() const { return data_; }
  // Ends this session (saving as a quit would) and starts a new one on the same data folder.
  void Restart();
  // Sets the debug switches of the loaded DebugSetting.
  void SetDebug(bool open, int level, bool invincible = false) { session_->SetDebug(open, level, invincible); }

private:
  std::filesystem::path data_;
  std::unique_ptr<GameSession> session_;
};

}  // namespace testing_support
