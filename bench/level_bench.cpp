// Level costs on the shipped game, headless and with nothing drawn: building each level's
// world (budget: under 5 ms) and playing each level from the start control to the win screen
// with the autopilot (budget: a whole level under 50 ms), the latter with the in-game
// screen's texts updated as in play and with them unbound.
#include <benchmark/benchmark.h>  // the harness

#include <atomic>      // unique folder names
#include <filesystem>  // the data folder
#include <memory>      // the runtime
#include <string>      // folder names, errors

#include <unistd.h>  // getpid

#include "bench/support/game_bench_main.h"           // main: the catalogue, the harness
#include "bench/support/game_bench_paths.h"          // where the game is
#include "engine/scene/node.h"                       // the built level's root
#include "engine/scene/scene.h"                      // removing it
#include "game/game_session.h"                       // loading and playing
#include "game/flow/game_manager.h"                  // choosing a level (measured: the build)
#include "game/track/game_object_manager.h"          // the world builder
#include "game/ui/game_ui.h"                         // the in-game texts
#include "game/ui/ui_manager.h"                      // the screens

namespace {

// The shipped game loaded in a fresh engine on a data folder of its own (removed afterwards),
// as on a first run (its single instances are its runtime's).
class LoadedGame {
public:
  LoadedGame() {
    static std::atomic<int> counter{0};
    data_ = std::filesystem::temp_directory_path() /
            ("beatskate-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(data_);
    SessionConfig c;
    c.runtime.paths = GameBenchPaths(data_);
    session_ = std::make_unique<GameSession>(c);
    session_->Load();
  }
  ~LoadedGame() {
    session_.reset();
    std::filesystem::remove_all(data_);
  }
  GameSession& Session() { return *session_; }
  engine::Runtime& Runtime() { return session_->Runtime(); }
  const std::string& Error() const { return session_->LoadError(); }

private:
  std::filesystem::path data_;
  std::unique_ptr<GameSession> session_;
};

// The world builder's Init for one level: reading its road and cube tables and building its
// root, pieces and cubes. Before each build the previous copy of the level is destroyed
// (untimed), so every build starts from a scene without that level, as a first visit does.
void BM_BuildLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  LoadedGame game;
  if (!game.Error().empty()) return state.SkipWithError(game.Error().c_str());
  engine::Runtime& rt = game.Runtime();
  GameManager::ins()->SelectLevel(level);
  GameObjectManager* world = GameObjectManager::ins();
  engine::Node* environment = rt.GetScene().FindNode("Environment");
  for (auto _ : state) {
    state.PauseTiming();
    if (engine::Node* built = environment->FindChild(std::to_string(level))) rt.GetScene().Destroy(built);
    rt.GetScene().FlushDestroyed();
    state.ResumeTiming();
    world->Init();
  }
  state.counters["pieces"] = static_cast<double>(world->RoadList->size());
  state.counters["cubes"] = static_cast<double>(world->CubeList->size());
}
BENCHMARK(BM_BuildLevel)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

// One whole level at 60 frames a second, the autopilot steering, from the first frame of the
// run to the one that shows the win screen; the game's load and the level's build are not
// timed. Argument 1 = 0 unbinds the in-game screen's three text widgets (level, score, time),
// the way a screen without them runs: its time and score are no longer formatted into text
// and the score's pulse is not started. Everything else of the screen (its clock, progress
// bar, icons) still runs.
void BM_PlayLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const bool texts = state.range(1) != 0;
  int64_t frames = 0, allFrames = 0;
  double allSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LoadedGame game;
    if (!game.Error().empty()) {
      state.SkipWithError(game.Error().c_str());
      break;
    }
    if (!texts) {
      GameUI* ui = UIManager::ins()->GetUI<GameUI>();
      ui->level = ui->Score = ui->GameTime = nullptr;
    }
    LevelRunOptions options;
    options.level = level;
    options.autoplay = true;
    const LevelRunReport report = game.Session().PlayLevel(options);
    if (report.result != "win" || report.pickups != report.totalPickups) {
      state.SkipWithError(("the autopilot did not win with every pickup: " + FormatReport(report)).c_str());
      break;
    }
    state.SetIterationTime(report.loopSeconds);
    frames = report.frames;
    allFrames += report.frames;
    allSeconds += report.loopSeconds;
    state.ResumeTiming();
  }
  state.counters["frames"] = static_cast<double>(frames);
  if (allFrames > 0) state.counters["us_per_frame"] = allSeconds * 1e6 / static_cast<double>(allFrames);
}
BENCHMARK(BM_PlayLevel)
    ->ArgsProduct({{1, 2, 3}, {1, 0}})
    ->ArgNames({"level", "texts"})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The scenes name the engine's and the game's classes, so the catalogue is filled and sealed
// before any benchmark runs.
int main(int argc, char** argv) {
  return RunGameBenchmarks(argc, argv);
}
