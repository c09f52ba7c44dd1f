/*
 * Runs a game session on the shipped assets, or on a given folder of them. The constructor and
 * Restart build it from the same kept mixer, asset path and data folder, so a restarted session
 * finds the files the last one left.
 */
#include "game/support/shipped_game.h"

#include <atomic>    // unique folder names
#include <unistd.h>  // getpid

namespace testing_support {
namespace {
SessionConfig Config(const std::filesystem::path& assets, const std::filesystem::path& data,
                     std::shared_ptr<engine::Mixer> mixer) {
  SessionConfig c;
  c.runtime.mixer = std::move(mixer);
  c.runtime.paths.assets = assets.empty() ? std::filesystem::path(BEATSKATE_SOURCE_ASSETS) : assets;
  c.runtime.paths.generatedAssets = BEATSKATE_GENERATED_ASSETS;
  // Follows the chosen assets, so a test's own copy brings its own streaming folder; the generated
  // assets stay the build's.
  c.runtime.paths.streamingAssets = c.runtime.paths.assets / "streaming";
  c.runtime.paths.persistentData = data;
  return c;
}
}  // namespace

ShippedGame::ShippedGame(std::shared_ptr<engine::Mixer> mixer, std::filesystem::path assets)
    : mixer_(std::move(mixer)), assets_(std::move(assets)) {
  static std::atomic<int> counter{0};
  data_ = std::filesystem::temp_directory_path() /
          ("beatskate-game-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(data_);
  // mixer_ is copied, not moved, so that Restart can pass on the same one.
  session_ = std::make_unique<GameSession>(Config(assets_, data_, mixer_));
}

ShippedGame::~ShippedGame() {
  session_.reset();
  std::filesystem::remove_all(data_);
}

void ShippedGame::Restart() {
  Runtime().Quit();
  session_.reset();
  session_ = std::make_unique<GameSession>(Config(assets_, data_, mixer_));
}

}  // namespace testing_support
