// Frame loop and save costs: one frame over many behaviours (that only tick, that spin their
// node by Euler angles, and the same pickups drawn still and spinning),
// reading and writing a record stream, and spawns from a pool whose copies all stay out.
// The spinning budget: a spun node costs at most 3x a node that only ticks.
#include <benchmark/benchmark.h>  // the harness

#include <filesystem>  // the runtime's data folder
#include <memory>      // meshes, materials
#include <string>      // folder name
#include <vector>      // the pickups

#include <unistd.h>  // getpid

#include "engine/app/runtime.h"                 // the store that makes pool copies
#include "engine/reflect/class_builder.h"       // a registered class for the streams
#include "engine/resources/template.h"          // what the pool copies
#include "engine/render/camera.h"               // the drawn pickups' point of view
#include "engine/render/headless_renderer.h"    // drawing them
#include "engine/render/material.h"             // their look
#include "engine/render/mesh_renderer.h"        // their meshes
#include "engine/render/procedural_mesh.h"      // a box
#include "engine/render/scene_renderer.h"       // the walk that reads their world pose
#include "engine/scene/node.h"                  // poses of the spun nodes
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

// Turns its node about the vertical at 100 degrees a second by world Euler angles, as the
// scenery's spinning decoration does (its angles kept, a step added, the whole set written).
class Spinner : public engine::Behaviour {
public:
  glm::vec3 angle{0.0f};

protected:
  void OnFirstFrame() override { angle = GetNode()->EulerAngles(); }
  void OnFrame() override {
    angle.y += GetScene().Clock().deltaTime * 100.0f;
    if (angle.y >= 3600.0f) angle.y -= 3600.0f;
    GetNode()->SetEulerAngles(angle);
  }
};

// N pickups laid along a track under a level root under the environment, as a built level
// holds them: each a placed and turned node with a raised child that carries B (a Spinner, or
// a Ticker that leaves it still). Answers the children.
template <class B>
std::vector<engine::Node*> BuildPickups(engine::Scene& scene, int64_t n) {
  engine::Node* environment = scene.CreateNode("Environment");
  engine::Node* level = scene.CreateNode("1", environment);
  level->SetLocalPosition({0.0f, -0.5f, 2.0f});
  std::vector<engine::Node*> looks;
  for (int64_t i = 0; i < n; ++i) {
    engine::Node* pickup = scene.CreateNode("Pickup", level);
    pickup->SetPosition({0.65f * static_cast<float>(i % 3 - 1), 0.02f, 1.5f * static_cast<float>(i)});
    pickup->SetEulerAngles({0.0f, 7.0f * static_cast<float>(i % 50), 0.0f});
    engine::Node* look = scene.CreateNode("Look", pickup);
    look->SetLocalPosition({0.0f, 0.25f, 0.0f});
    look->AddBehaviour<B>();
    looks.push_back(look);
  }
  return looks;
}

void RunSceneFrame(engine::Scene& scene) {
  scene.Clock().Advance(1.0f / 60.0f);
  scene.RunFirstFrames();
  scene.RunFrames();
  scene.RunDueCalls();
  scene.FlushDestroyed();
}

// N spun nodes whose world pose nothing reads in the frame (a headless run's pickups).
void BM_FrameOverSpinningNodes(benchmark::State& state) {
  engine::Scene scene;
  BuildPickups<Spinner>(scene, state.range(0));
  for (auto _ : state) RunSceneFrame(scene);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOverSpinningNodes)->Arg(100)->Arg(2000);

// The pickups with a mesh each, a camera at the start of the track and fog 120 units ahead,
// and every frame drawn on the headless renderer after the frame's calls: still (B = Ticker)
// or spun (B = Spinner), so the two figures differ by what the spin costs a drawn frame.
template <class B>
void DrawnFrameOverPickups(benchmark::State& state) {
  engine::RuntimeConfig config;
  config.paths.persistentData = std::filesystem::temp_directory_path() / ("beatskate-bench-" + std::to_string(::getpid()));
  engine::Runtime rt(config);
  engine::Scene& scene = rt.GetScene();
  engine::Node* eye = scene.CreateNode("camera");
  eye->SetLocalPosition({0.0f, 2.0f, -4.0f});
  eye->AddBehaviour<engine::Camera>();
  auto mesh = engine::MakeBox(glm::vec3(0.4f));
  auto material = std::make_shared<engine::Material>("lit");
  for (engine::Node* look : BuildPickups<B>(scene, state.range(0))) {
    auto* r = look->AddBehaviour<engine::MeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterial(material);
  }
  rt.GetRenderSettings().fog.enabled = true;
  rt.GetRenderSettings().fog.end = 120.0f;
  engine::HeadlessRenderer headless;
  engine::SceneRenderer renderer(headless);
  for (auto _ : state) {
    RunSceneFrame(scene);
    headless.Draw(renderer.BuildFrame(scene, rt.GetDisplay(), rt.GetRenderSettings()));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["instances"] = headless.Stats().instances;
  std::filesystem::remove_all(config.paths.persistentData);
}
void BM_DrawnFrameOverStillNodes(benchmark::State& state) { DrawnFrameOverPickups<Ticker>(state); }
void BM_DrawnFrameOverSpinningNodes(benchmark::State& state) { DrawnFrameOverPickups<Spinner>(state); }
BENCHMARK(BM_DrawnFrameOverStillNodes)->Arg(2000);
BENCHMARK(BM_DrawnFrameOverSpinningNodes)->Arg(2000);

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
