// Scene renderer: the scene side of drawing. Each frame it walks the shown nodes once, asks the
// enabled drawables (mesh renderers, trails, bursts) for their draws, picks the main camera,
// culls against the view and beyond the fog, groups what is left into instanced batches and
// hands the finished RenderFrame to a renderer backend.
//
// Does: batching by (material, mesh, sub-mesh): the number of draw calls follows the distinct
// materials and meshes on screen, not the number of objects. Opaque batches nearest first (by
// their nearest item), the backdrop's after the rest; transparent draws back to front, merging
// neighbours that share a batch; skinned draws one each. Gathers the overlay from its sources after the 3D draws. Runs in the rendering stage.
// Does not: talk to a device (the backend does) or change the scene.
#pragma once

#include <cstddef>        // sizes
#include <unordered_map>  // batch lookup
#include <vector>         // items, sources

#include "engine/app/runtime.h"           // the rendering stage
#include "engine/render/drawable.h"       // items
#include "engine/render/overlay_source.h" // the 2D layer
#include "engine/render/render_frame.h"   // the frame built
#include "engine/render/renderer.h"       // the backend

namespace engine {

class Camera;
class Node;
class Scene;

struct CullStats {
  int items = 0;         // draw items offered by drawables
  int culledByView = 0;  // outside the camera's view
  int culledByFog = 0;   // beyond the distance where fog hides everything
};

class SceneRenderer : public FrameSystem, private DrawCollector {
public:
  explicit SceneRenderer(Renderer& backend) : backend_(backend) {}

  // Builds the frame from the runtime's scene, display and render settings, then draws it.
  void Step(Runtime& runtime, float dt) override;
  // Builds the frame without drawing it (tests, benchmarks).
  const RenderFrame& BuildFrame(Scene& scene, const Display& display, const RenderSettings& settings);

  void AddOverlaySource(OverlaySource* source);
  void RemoveOverlaySource(OverlaySource* source);

  const RenderFrame& LastFrame() const { return frame_; }
  const CullStats& LastCullStats() const { return cull_; }
  Renderer& Backend() { return backend_; }

private:
  struct Pending {
    DrawItem item;
    glm::vec3 centre{0.0f};
  };
  struct BatchKey {
    const void* material;
    const void* mesh;
    std::uint32_t subMesh;
    bool backdrop;
    bool operator==(const BatchKey&) const = default;
  };
  struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const;
  };

  void Add(const DrawItem& item) override;
  glm::vec3 EyePosition() const override { return eye_; }
  void Walk(Node& node);
  void Place(const DrawItem& item);

  Renderer& backend_;
  RenderFrame frame_;
  OverlayList overlay_;
  std::vector<OverlaySource*> sources_;
  CullStats cull_;
  // Walk state of the frame being built.
  Camera* camera_ = nullptr;
  glm::mat4 cameraWorld_{1.0f};
  glm::vec3 eye_{0.0f};  // the camera's position in the last frame built
  std::vector<DrawItem> items_;
  std::vector<Pending> opaque_;
  std::vector<Pending> transparent_;
  std::unordered_map<BatchKey, std::size_t, BatchKeyHash> batchIndex_;
};

}  // namespace engine
