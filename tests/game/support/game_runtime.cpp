#include "game/support/game_runtime.h"

#include <atomic>   // unique folder names
#include <unistd.h> // getpid

#include "game/framework/singleton/debug_setting.h"  // debug switches

namespace testing_support {
namespace {
engine::RuntimeConfig Config(const std::filesystem::path& data) {
  engine::RuntimeConfig c;
  c.paths.assets = std::filesystem::path(BEATSKATE_TEST_FIXTURES) / "game" / "fixtures" / "assets";
  c.paths.streamingAssets = c.paths.assets / "streaming";
  c.paths.persistentData = data;
  return c;
}
}  // namespace

GameRuntime::GameRuntime() {
  static std::atomic<int> counter{0};
  data_ = std::filesystem::temp_directory_path() /
          ("beatskate-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(data_);
  runtime_ = std::make_unique<engine::Runtime>(Config(data_));
  SetDebug(false, 1);
}

GameRuntime::~GameRuntime() {
  runtime_.reset();
  std::filesystem::remove_all(data_);
}

void GameRuntime::Restart() {
  runtime_->Quit();
  runtime_.reset();
  runtime_ = std::make_unique<engine::Runtime>(Config(data_));
}

void GameRuntime::SetDebug(bool open, int level, bool invincible) {
  auto debug = DebugSetting::ins();
  if (!debug) return;
  debug->IsOpenDebug = open;
  debug->Level = level;
  debug->IsInvincible = invincible;
}

}  // namespace testing_support
