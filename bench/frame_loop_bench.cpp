// Frame loop and save costs: one frame over many behaviours, reading and writing a record
// stream, and a spawn from a warm pool.
#include <benchmark/benchmark.h>  // the harness

#include "engine/reflect/class_builder.h"       // a registered class for the streams
#include "engine/scene/scene.h"                 // frames
#include "engine/serialization/nrbf.h"          // record streams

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

}  // namespace

BENCHMARK_MAIN();
