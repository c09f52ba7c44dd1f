// Trigger contact cost: two moving feet among thousands of resting cubes laid along a track,
// one contact step per frame at 60 frames a second, the feet swaying across three lanes.
#include <cmath>  // sway

#include <benchmark/benchmark.h>  // the harness

#include "engine/physics/collider.h"       // feet and cubes
#include "engine/physics/contact_world.h"  // the step measured
#include "engine/scene/scene.h"            // nodes

namespace {

void BM_ContactStepTwoFeetAmongCubes(benchmark::State& state) {
  engine::Scene scene;
  const int cubes = static_cast<int>(state.range(0));
  constexpr float kSpacing = 0.5f;
  for (int i = 0; i < cubes; ++i) {
    engine::Node* n = scene.CreateNode("Cube");
    n->SetTag("short");
    n->SetPosition({static_cast<float>(i % 3) - 1.0f, 0.125f, kSpacing * static_cast<float>(i / 3)});
    n->AddBehaviour<engine::BoxCollider>()->size = glm::vec3(0.25f);
  }
  engine::Node* body = scene.CreateNode("Body");
  engine::SphereCollider* feet[2];
  for (int f = 0; f < 2; ++f) {
    engine::Node* foot = scene.CreateNode(f == 0 ? "Root_L" : "Root_R", body);
    foot->SetLocalPosition({f == 0 ? -0.2f : 0.2f, 0.05f, 0});
    feet[f] = foot->AddBehaviour<engine::SphereCollider>();
    feet[f]->radius = 0.1f;
    feet[f]->SetMoving(true);
  }
  engine::ContactWorld& world = scene.System<engine::ContactWorld>();
  world.Step(scene);  // files the cubes

  const float length = kSpacing * static_cast<float>(cubes / 3);
  constexpr float kDt = 1.0f / 60.0f;
  float t = 0.0f;
  std::size_t contacts = 0;
  for (auto _ : state) {
    t += kDt;
    float z = 10.0f * t;
    if (z > length) {
      t = 0.0f;
      z = 0.0f;
      for (auto* f : feet) f->ResetSweep();
    }
    body->SetLocalPosition({1.2f * std::sin(3.0f * t), 0, z});
    world.Step(scene);
    contacts += world.ContactCount();
  }
  benchmark::DoNotOptimize(contacts);
  state.counters["colliders"] = static_cast<double>(world.ColliderCount());
}
BENCHMARK(BM_ContactStepTwoFeetAmongCubes)->Arg(500)->Arg(5000)->Arg(50000);

}  // namespace

BENCHMARK_MAIN();
