// Pose probe: plays one level headless under autoplay and prints its summary line with
// fingerprints of every pose and every drawn matrix of the run, so two builds (a change to the
// scene graph's or the drawing's arithmetic against main) can be compared bit for bit:
//
//   build/release/bench/pose_probe LEVEL [FPS [EVERY]]
//
// "draws" hashes each frame's drawn instance and joint matrices (sorted by their bits: batches
// are ordered by material and mesh addresses, which differ between builds) and its view
// matrix. "local" and "world" hash every node's local pose and cached world pose (matrix,
// rotation, scale) every EVERY-th frame (default 1; 0 reads no pose, so only the drawing reads
// them), and "stale" counts the nodes whose cached world matrix differed from the product of
// the local matrices down to them. Equal lines from two builds: the same run, bit for bit.
// Does not: time anything (bench/level_bench does), or look at pixels (the picture tests do).
#include <algorithm>   // sorting the drawn matrices
#include <array>       // a matrix's bits
#include <cstdio>      // the line
#include <cstdlib>     // arguments
#include <cstring>     // bits of floats
#include <filesystem>  // the run's data folder
#include <string>      // folder name
#include <vector>      // the frame's matrices

#include <unistd.h>  // getpid

#include "bench/support/game_bench_paths.h"  // where the game's files are
#include "engine/app/runtime.h"              // frame systems
#include "engine/render/headless_renderer.h" // drawing without a device
#include "engine/render/scene_renderer.h"    // the walk that reads the world poses
#include "engine/scene/scene.h"              // nodes
#include "engine/ui/canvas_overlay.h"        // the interface, drawn as the game draws it
#include "game/game_session.h"               // the level run

namespace {

// FNV-1a over bytes.
struct Fingerprint {
  unsigned long long h = 1469598103934665603ull;
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  template <class T>
  void Of(const T& v) {
    Bytes(&v, sizeof v);
  }
};

// The headless renderer, fingerprinting each frame it is given.
class FingerprintingRenderer : public engine::Renderer {
public:
  void Draw(const engine::RenderFrame& frame) override {
    inner_.Draw(frame);
    std::vector<std::array<unsigned, 16>> all;
    for (const auto* list : {&frame.opaque, &frame.transparent})
      for (const auto& batch : *list)
        for (const auto* matrices : {&batch.instances, &batch.joints})
          for (const auto& m : *matrices) {
            std::array<unsigned, 16> bits;
            std::memcpy(bits.data(), &m, sizeof bits);
            all.push_back(bits);
          }
    std::sort(all.begin(), all.end());
    for (const auto& bits : all) draws.Of(bits);
    draws.Of(frame.view);
  }
  const engine::RenderStats& Stats() const override { return inner_.Stats(); }
  engine::Picture ReadPixels() override { return {}; }

  Fingerprint draws;

private:
  engine::HeadlessRenderer inner_;
};

// Every node's poses every `every`-th frame, and the cached world matrix against the locals.
class PoseFingerprint : public engine::FrameSystem {
public:
  explicit PoseFingerprint(int every) : every_(every) {}
  void Step(engine::Runtime& runtime, float /*dt*/) override {
    ++frames_;
    if (every_ <= 0 || frames_ % every_ != 0) return;
    for (engine::Node* root : runtime.GetScene().Roots()) Visit(*root, glm::mat4(1.0f));
  }

  Fingerprint local, world;
  long stale = 0;

private:
  void Visit(const engine::Node& n, const glm::mat4& parentWorld) {
    if (n.IsDestroyed()) return;
    local.Of(n.LocalPosition());
    local.Of(n.LocalRotation());
    local.Of(n.LocalScale());
    const glm::mat4 cached = n.LocalToWorld();
    world.Of(cached);
    world.Of(n.Rotation());
    world.Of(n.LossyScale());
    const glm::mat4 fromLocals = n.Parent() ? parentWorld * n.LocalMatrix() : n.LocalMatrix();
    if (std::memcmp(&fromLocals, &cached, sizeof cached) != 0) ++stale;
    for (const auto& c : n.Children()) Visit(*c, fromLocals);
  }

  int every_;
  long frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pose_probe LEVEL [FPS [EVERY]]\n");
    return 2;
  }
  const int level = std::atoi(argv[1]);
  const float fps = argc > 2 ? static_cast<float>(std::atof(argv[2])) : 60.0f;
  const int every = argc > 3 ? std::atoi(argv[3]) : 1;
  GameSession::RegisterTypes();
  const auto data = std::filesystem::temp_directory_path() / ("beatskate-pose-probe-" + std::to_string(::getpid()));
  SessionConfig config;
  config.runtime.paths = GameBenchPaths(data);
  LevelRunReport report;
  std::string error;
  FingerprintingRenderer renderer;
  PoseFingerprint poses(every);
  {
    GameSession session(config);
    engine::Runtime& runtime = session.Runtime();
    engine::SceneRenderer drawing(renderer);
    engine::CanvasOverlay canvases(runtime.GetScene());
    drawing.AddOverlaySource(&canvases);
    runtime.AddSystem(engine::FrameStage::Rendering, &drawing);
    runtime.AddSystem(engine::FrameStage::Audio, &poses);
    error = session.Load();
    if (error.empty()) {
      LevelRunOptions run;
      run.level = level;
      run.autoplay = true;
      run.frameTime = 1.0f / fps;
      report = session.PlayLevel(run);
    }
    runtime.RemoveSystem(&poses);
    runtime.RemoveSystem(&drawing);
  }
  std::filesystem::remove_all(data);
  if (!error.empty()) {
    std::fprintf(stderr, "pose_probe: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s | local %016llx world %016llx draws %016llx stale %ld\n", FormatReport(report).c_str(),
              poses.local.h, poses.world.h, renderer.draws.h, poses.stale);
  return 0;
}
