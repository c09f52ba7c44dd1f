/*
 * Runs an engine for one test on a private data folder. The constructor empties the slots, starts
 * the engine, then sets the debug switches and installs new records, in that order. Restart
 * replaces only the engine, so the folder stays and it neither empties slots nor renews records.
 */
#include "game/support/game_runtime.h"

#include <atomic>   // unique folder names
#include <unistd.h> // getpid

#include "game/framework/savedata/game_data.h"       // records reset
#include "game/framework/savedata/model_data.h"
#include "game/framework/savedata/player_data.h"
#include "game/framework/singleton/debug_setting.h"  // debug switches
#include "game/framework/singleton/process_slots.h"  // a clean start per test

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
  // The process id keeps test programs running side by side apart, the counter the instances
  // within one: the second in process 4711 gets "beatskate-test-4711-1".
  data_ = std::filesystem::temp_directory_path() /
          ("beatskate-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  // A process id can come round again, so a folder left by a run that was cut short is removed
  // first.
  std::filesystem::remove_all(data_);
  // Nothing an earlier test left in the process-wide slots reaches this one.
  Vantro::Singleton::ProcessSlots::ClearAll();
  runtime_ = std::make_unique<engine::Runtime>(Config(data_));
  SetDebug(false, 1);
  GameData::set_Ins(std::make_shared<GameData>());
  PlayerData::set_Ins(std::make_shared<PlayerData>());
  Vantro::SaveData::ModelData::set_Ins(std::make_shared<Vantro::SaveData::ModelData>());
}

GameRuntime::~GameRuntime() {
  runtime_.reset();
  std::filesystem::remove_all(data_);
}

void GameRuntime::Restart() {
  runtime_->Quit();
  // Destroyed before the next line, since make_unique would otherwise build the new engine while
  // the old one still exists.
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
