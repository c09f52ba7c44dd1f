// The shipped game in a game session (game/game_session.h) for end-to-end tests: the real
// assets and tables, the songs the build rendered and a fresh data folder of its own (removed
// afterwards); its single instances are its session's runtime's, so each test starts like a
// first run.
#pragma once

#include <filesystem>  // the data folder
#include <memory>      // the session
#include <string>      // load failures

#include "game/game_session.h"  // the game and its engine

namespace testing_support {

class ShippedGame {
public:
  // mixer: the sound backend to run on; none: the headless twin. assets: the content folder
  // (empty: the shipped one), for a test that damages a copy of it.
  explicit ShippedGame(std::shared_ptr<engine::Mixer> mixer = nullptr, std::filesystem::path assets = {});
  ~ShippedGame();
  GameSession& Session() { return *session_; }
  engine::Runtime& Runtime() { return session_->Runtime(); }
  // The player's data folder: tables placed here replace the shipped ones.
  const std::filesystem::path& DataFolder() const { return data_; }
  // Loads the start scene; empty when the game loaded, else why not.
  std::string Load() { return session_->Load(); }
  // Ends this session as a quit would and starts a new one on the same data folder.
  void Restart();

private:
  std::shared_ptr<engine::Mixer> mixer_;
  std::filesystem::path assets_;
  std::filesystem::path data_;
  std::unique_ptr<GameSession> session_;
};

}  // namespace testing_support
