// Rendering budgets: 2,000 lit cubes of 4 materials. Our side of a frame (walk, cull, sort,
// instance data) on the headless renderer, and separately the GL submit of the same frame on
// whatever GL the machine has (Mesa's software renderer under Xvfb on CI), with and without
// waiting for the driver to finish drawing.
#include <GLES3/gl3.h>  // glFinish for the finished-frame figure

#include <filesystem>  // data folder
#include <memory>      // meshes, materials
#include <unistd.h>    // getpid

#include <benchmark/benchmark.h>  // the harness

#include "engine/app/runtime.h"               // scene, display, settings
#include "engine/app/window_glfw.h"           // a GL context
#include "engine/core/log.h"                  // quiet window failures
#include "engine/render/camera.h"             // the point of view
#include "engine/render/gl/gl_renderer.h"     // the GL backend
#include "engine/render/headless_renderer.h"  // the twin
#include "engine/render/mesh_renderer.h"      // cubes
#include "engine/render/procedural_mesh.h"    // the cube
#include "engine/render/scene_renderer.h"     // under measure

namespace {
engine::RuntimeConfig BenchConfig() {
  engine::RuntimeConfig c;
  c.paths.persistentData = std::filesystem::temp_directory_path() / ("beatskate-bench-" + std::to_string(::getpid()));
  c.paths.assets = BEATSKATE_SOURCE_ASSETS;
  return c;
}

// 2,000 cubes in a block 40 to 80 units ahead of the camera, four materials in turn, fog on.
void BuildCubes(engine::Runtime& rt) {
  engine::Scene& scene = rt.GetScene();
  scene.CreateNode("camera")->AddBehaviour<engine::Camera>();
  auto box = engine::MakeBox();
  std::shared_ptr<engine::Material> mats[4];
  for (int i = 0; i < 4; ++i) {
    mats[i] = std::make_shared<engine::Material>("lit");
    mats[i]->SetColour("_Color", {0.25f * static_cast<float>(i + 1), 0.5f, 0.8f, 1.0f});
  }
  engine::Node* level = scene.CreateNode("level");
  for (int i = 0; i < 2000; ++i) {
    engine::Node* n = scene.CreateNode("cube", level);
    n->SetLocalPosition({static_cast<float>(i % 20) - 10.0f, static_cast<float>((i / 20) % 10) - 5.0f,
                         40.0f + static_cast<float>(i / 200) * 4.0f});
    auto* r = n->AddBehaviour<engine::MeshRenderer>();
    r->mesh = box;
    r->SetSharedMaterial(mats[i % 4]);
  }
  rt.GetRenderSettings().fog.enabled = true;
  rt.GetRenderSettings().fog.end = 120.0f;
}

void BM_OurSideOfAFrame_2000Cubes4Materials(benchmark::State& state) {
  engine::Runtime rt(BenchConfig());
  BuildCubes(rt);
  engine::HeadlessRenderer headless;
  engine::SceneRenderer renderer(headless);
  for (auto _ : state) {
    const engine::RenderFrame& f = renderer.BuildFrame(rt.GetScene(), rt.GetDisplay(), rt.GetRenderSettings());
    headless.Draw(f);
    benchmark::DoNotOptimize(headless.Stats().drawCalls);
  }
  state.counters["draw_calls"] = headless.Stats().drawCalls;
  state.counters["instances"] = headless.Stats().instances;
}
BENCHMARK(BM_OurSideOfAFrame_2000Cubes4Materials)->Unit(benchmark::kMicrosecond);

void GlFrame(benchmark::State& state, bool finish) {
  engine::Runtime rt(BenchConfig());
  std::unique_ptr<engine::GlfwWindow> window;
  {
    engine::LogCapture quiet;
    engine::WindowConfig config;
    config.vsync = false;
    window = engine::GlfwWindow::Open(rt, config);
  }
  if (!window) {
    state.SkipWithError("no display for a GL window");
    return;
  }
  BuildCubes(rt);
  engine::GlRenderer gl(rt.Paths().assets / "Shaders");
  engine::HeadlessRenderer headless;
  engine::SceneRenderer renderer(headless);
  const engine::RenderFrame& f = renderer.BuildFrame(rt.GetScene(), rt.GetDisplay(), rt.GetRenderSettings());
  gl.Draw(f);  // compile and upload outside the measured loop
  glFinish();
  for (auto _ : state) {
    gl.Draw(f);
    if (finish) glFinish();
  }
  glFinish();
  state.counters["draw_calls"] = gl.Stats().drawCalls;
}

void BM_GlSubmit_2000Cubes4Materials(benchmark::State& state) { GlFrame(state, false); }
void BM_GlFinishedFrame_2000Cubes4Materials(benchmark::State& state) { GlFrame(state, true); }
BENCHMARK(BM_GlSubmit_2000Cubes4Materials)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlFinishedFrame_2000Cubes4Materials)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
