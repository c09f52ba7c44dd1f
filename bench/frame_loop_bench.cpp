// Frame loop and save costs: one frame over many behaviours, reading and writing a record
// stream, and spawns from a pool whose copies all stay out.
#include <benchmark/benchmark.h>  // the harness

#include <filesystem>  // the runtime's data folder
#include <string>      // folder name

#include <unistd.h>  // getpid

#include "engine/app/runtime.h"                 // the store that makes pool copies
#include "engine/reflect/class_builder.h"       // a registered class for the streams
#include "engine/resources/template.h"          // what the pool copies
#include "engine/scene/scene.h"                 // frames
#include "engine/serialization/nrbf.h"          // record streams
#include "game/framework/pool/pool.h"           // spawns

namespace {

class Ticker : public engine::Behaviour {
public:
  float t = 0;

protected:
  void OnFrame() override { t += GetScene().Clock().deltaTime; }
};

void BM_FrameOverBehaviours(benchmark::State& state) {
  engine::Scene scene;
  for (int i = 0; i < state.range(0); ++i) scene.CreateNode("n", nullptr)->AddBehaviour<Ticker>();
  for (auto _ : state) {
    scene.Clock().Advance(1.0f / 60.0f);
    scene.RunFirstFrames();
    scene.RunFrames();
    scene.RunDueCalls();
    scene.FlushDestroyed();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOverBehaviours)->Arg(100)->Arg(2000);

void BM_RecordStreamRoundTrip(benchmark::State& state) {
  engine::nrbf::ClassRecord record{"Beatskate, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null", "PlayerData",
                                   {{"Coin", engine::nrbf::PrimitiveType::Int32, 10},
                                    {"CarIndex", engine::nrbf::PrimitiveType::Int32, 1}}};
  for (auto _ : state) {
    auto bytes = engine::nrbf::Write(record);
    auto back = engine::nrbf::Read(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_RecordStreamRoundTrip);

// N spawns from a growing pool whose copies never hide themselves, so every copy stays out;
// the time per spawn must not grow with N.
void BM_PoolSpawnsWhileEveryCopyStaysOut(benchmark::State& state) {
  engine::RuntimeConfig config;
  config.paths.persistentData = std::filesystem::temp_directory_path() / ("beatskate-bench-" + std::to_string(::getpid()));
  engine::Runtime rt(config);
  engine::Template copyOf;
  copyOf.path = "Bench/Copy";
  copyOf.nodes.push_back(engine::TemplateNode{});
  copyOf.nodes.back().name = "copy";
  for (auto _ : state) {
    Vantro::Pool::Pool pool(50, true);
    for (int64_t i = 0; i < state.range(0); ++i) benchmark::DoNotOptimize(pool.Spawn(copyOf));
    state.PauseTiming();
    rt.GetScene().UnloadScene();
    rt.GetScene().FlushDestroyed();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(config.paths.persistentData);
}
BENCHMARK(BM_PoolSpawnsWhileEveryCopyStaysOut)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
