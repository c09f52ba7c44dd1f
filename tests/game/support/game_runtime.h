// A running engine for game tests: its own empty data folder (removed afterwards) and the
// test assets under tests/game/fixtures/assets, the debug switches off. The game's single
// instances (managers, setting assets, current records, the event table) are the runtime's,
// so every test starts like a first run whatever ran before it.
#pragma once

#include <filesystem>  // temporary folder
#include <memory>      // the runtime

#include "engine/app/runtime.h"  // the engine

namespace testing_support {

class GameRuntime {
public:
  GameRuntime();
  ~GameRuntime();
  engine::Runtime& Runtime() { return *runtime_; }
  engine::Scene& Scene() { return runtime_->GetScene(); }
  const std::filesystem::path& DataFolder() const { return data_; }
  // Ends this runtime (saving as a quit would) and starts a new one on the same data folder.
  void Restart();
  // Sets the debug switches of the loaded DebugSetting.
  static void SetDebug(bool open, int level, bool invincible = false);

private:
  std::filesystem::path data_;
  std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace testing_support
