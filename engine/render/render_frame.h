// Render frame: everything a renderer backend needs to draw one frame, as plain data — the
// view, the scene-wide settings, the batches of instances and the overlay. The scene renderer
// builds it from the scene; backends (GL, headless) only read it and never see a node.
//
// Does: describe draws already culled, sorted and grouped: one DrawBatch is one draw call (an
// instanced draw of one sub-mesh with one material). Skinned batches carry their joint
// matrices and always hold one instance. Does not: own device objects.
#pragma once

#include <cstdint>  // sub-mesh indices
#include <memory>   // shared meshes and materials
#include <vector>   // batches, instances

#include <glm/glm.hpp>  // matrices

#include "engine/core/colour.h"             // clear colour
#include "engine/render/overlay.h"          // the 2D layer
#include "engine/render/render_settings.h"  // fog, sky, lights

namespace engine {

class Material;
class Mesh;

struct DrawBatch {
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const Material> material;
  std::uint32_t subMesh = 0;
  std::vector<glm::mat4> instances;  // world matrices, one per drawn copy
  std::vector<glm::mat4> joints;     // skinned only: joint world pose times inverse bind
};

struct RenderFrame {
  glm::ivec2 framebufferSize{540, 960};
  Colour clearColour{0.0f, 0.0f, 0.0f, 1.0f};
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  bool hasCamera = false;  // without a camera only the clear colour and the overlay are drawn
  RenderSettings settings;
  std::vector<DrawBatch> opaque;       // nearest first, the backdrop last
  std::vector<DrawBatch> transparent;  // back to front
  const OverlayList* overlay = nullptr;  // drawn last, over everything
};

// What a backend did with the last frame.
struct RenderStats {
  int drawCalls = 0;   // batches drawn, plus the sky and the overlay draws
  int instances = 0;   // copies of meshes drawn
  int triangles = 0;
  int overlayQuads = 0;
};

}  // namespace engine
