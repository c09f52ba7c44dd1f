#include "game/support/shipped_game.h"

#include <atomic>    // unique folder names
#include <unistd.h>  // getpid

#include "game/autoplay/level_run.h"                 // loading the start scene

namespace testing_support {
namespace {
engine::RuntimeConfig Config(const std::filesystem::path& assets, const std::filesystem::path& data,
                             std::shared_ptr<engine::Mixer> mixer) {
  engine::RuntimeConfig c;
  c.mixer = std::move(mixer);
  c.paths.assets = assets.empty() ? std::filesystem::path(BEATSKATE_SOURCE_ASSETS) : assets;
  c.paths.generatedAssets = BEATSKATE_GENERATED_ASSETS;
  c.paths.streamingAssets = c.paths.assets / "streaming";
  c.paths.persistentData = data;
  return c;
}
}  // namespace

ShippedGame::ShippedGame(std::shared_ptr<engine::Mixer> mixer, std::filesystem::path assets)
    : mixer_(std::move(mixer)), assets_(std::move(assets)) {
  static std::atomic<int> counter{0};
  data_ = std::filesystem::temp_directory_path() /
          ("beatskate-game-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(data_);
  runtime_ = std::make_unique<engine::Runtime>(Config(assets_, data_, mixer_));
}

ShippedGame::~ShippedGame() {
  runtime_.reset();
  std::filesystem::remove_all(data_);
}

std::string ShippedGame::Load() { return LoadStartScene(*runtime_); }

void ShippedGame::Restart() {
  runtime_->Quit();
  runtime_.reset();
  runtime_ = std::make_unique<engine::Runtime>(Config(assets_, data_, mixer_));
}

}  // namespace testing_support
