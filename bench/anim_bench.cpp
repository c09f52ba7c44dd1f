// Animation and tween costs: one animation step of a 20-node character with three layers (the
// sway on every node, a speed-up and a flight layer on half of them), played the way the
// runner plays it (the sway at an explicit normalized time each frame); and one tween step
// with many tweens running.
#include <memory>  // assets
#include <string>  // node names
#include <vector>  // nodes, tracks

#include <benchmark/benchmark.h>  // the harness

#include "engine/anim/anim_controller.h"  // what is measured
#include "engine/anim/anim_system.h"      // the animation step
#include "engine/scene/scene.h"           // nodes
#include "engine/tween/tweens.h"          // the tween step

namespace {

using engine::AnimChannel;

std::vector<engine::CurveKey> Wave(float a, float b) {
  return {{0.0f, a, 0.0f, 0.0f}, {0.25f, b, 1.0f, 1.0f}, {0.5f, a, 0.0f, 0.0f}, {0.75f, b, -1.0f, -1.0f}, {1.0f, a, 0.0f, 0.0f}};
}

engine::ClipTrack Pose(const std::string& path, AnimChannel channel, std::initializer_list<std::size_t> components) {
  engine::ClipTrack t;
  t.path = path;
  t.channel = channel;
  for (std::size_t c : components) t.keys[c] = Wave(-0.5f + 0.1f * static_cast<float>(c), 0.5f);
  return t;
}

engine::AnimState State(const std::string& name, std::vector<engine::ClipTrack> tracks, bool loop) {
  engine::AnimState s;
  s.name = name;
  s.loop = loop;
  s.clip = std::make_shared<engine::AnimClip>(1.0f, std::move(tracks));
  return s;
}

void BM_AnimStepThreeLayers20Nodes(benchmark::State& state) {
  engine::Scene scene;
  engine::Node* root = scene.CreateNode("Runner");
  std::vector<std::string> paths;
  engine::Node* parent = root;
  std::string parentPath;
  for (int i = 0; i < 20; ++i) {  // four limbs of five bones each
    if (i % 5 == 0) {
      parent = root;
      parentPath.clear();
    }
    const std::string name = "b" + std::to_string(i);
    parent = scene.CreateNode(name, parent);
    parentPath = parentPath.empty() ? name : parentPath + '/' + name;
    paths.push_back(parentPath);
  }
  std::vector<engine::ClipTrack> sway, speed, fly;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    sway.push_back(Pose(paths[i], AnimChannel::Position, {0, 1, 2}));
    sway.push_back(Pose(paths[i], AnimChannel::Rotation, {0, 1, 2}));
    if (i % 2 == 0) speed.push_back(Pose(paths[i], AnimChannel::Rotation, {0, 1, 2}));
    if (i % 2 == 1) fly.push_back(Pose(paths[i], AnimChannel::Position, {1}));
  }
  std::vector<engine::AnimLayer> layers(3);
  layers[0].states = {State("skating", sway, false)};
  layers[1].states = {State("speedUp", speed, true)};
  layers[2].states = {State("fly", fly, true)};
  auto* ani = root->AddBehaviour<engine::AnimController>();
  ani->SetController(std::make_shared<engine::AnimControllerAsset>(std::move(layers)));
  auto& system = scene.System<engine::AnimSystem>();
  float sway01 = 0.0f;
  for (auto _ : state) {
    sway01 = sway01 >= 1.0f ? 0.0f : sway01 + 0.01f;
    ani->Play("skating", 0, sway01);
    system.Step(1.0f / 60.0f);
  }
  benchmark::DoNotOptimize(root->Child(0)->LocalPosition());
}
BENCHMARK(BM_AnimStepThreeLayers20Nodes);

void BM_TweenStep(benchmark::State& state) {
  engine::Scene scene;
  auto& tweens = scene.System<engine::Tweens>();
  std::vector<engine::Node*> nodes;
  for (int i = 0; i < state.range(0); ++i) nodes.push_back(scene.CreateNode("n"));
  for (auto _ : state) {
    state.PauseTiming();
    if (tweens.Count() == 0)
      for (engine::Node* n : nodes) tweens.Move(*n, glm::vec3(1.0f), 1000.0f);
    state.ResumeTiming();
    tweens.Step(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenStep)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
