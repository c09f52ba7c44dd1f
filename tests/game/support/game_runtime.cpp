/*
 * Runs a game session on the fixture assets and a temporary folder, unique by process id and
 * counter, that is deleted with the object.
 */
#include "game/support/game_runtime.h"

#include <atomic>   // unique folder names
#include <unistd.h> // getpid

namespace testing_support {
namespace {
SessionConfig Config(const std::filesystem::path& data) {
  SessionConfig c;
  c.runtime.paths.assets = std::filesystem::path(BEATSKATE_TEST_FIXTURES) / "game" / "fixtures" / "assets";
  c.runtime.paths.streamingAssets = c.runtime.paths.assets / "streaming";
  c.runtime.paths.persistentData = data;
  return c;
}
}  // namespace

GameRuntime::GameRuntime() {
  static std::atomic<int> counter{0};
  data_ = std::filesystem::temp_directory_path() /
          ("beatskate-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(data_);
  session_ = std::make_unique<GameSession>(Config(data_));
  SetDebug(false, 1);
}

GameRuntime::~GameRuntime() {
  // The session closes before its folder goes, so it never runs on a deleted one.
  session_.reset();
  std::filesystem::remove_all(data_);
}

void GameRuntime::Restart() {
  Runtime().Quit();
  // Emptied first: a bare assignment would build the new session while the old one still lived.
  session_.reset();
  session_ = std::make_unique<GameSession>(Config(data_));
}

}  // namespace testing_support
