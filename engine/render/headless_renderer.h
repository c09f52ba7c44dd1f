// Headless renderer: the twin of the GL renderer for tests, benchmarks and runs without a
// display. It keeps what a device backend keeps — the meshes and textures it has "uploaded"
// (again only when their version changes), the materials it has seen, the last frame's draw
// list — runs the same checks and counts the same draws, and skips only the device calls.
//
// Does: count draw calls as the GL renderer makes them (the sky, one per batch, one per run of
// overlay quads sharing an image and a clip); refuse the same faults with the same log lines
// (a material naming an unknown shader is drawn "unlit"; a batch whose sub-mesh or indices do
// not fit its mesh is skipped). Does not: produce pixels (ReadPixels answers an empty picture).
#pragma once

#include <cstdint>        // versions
#include <memory>         // weak handles on cached resources
#include <string>         // shader names
#include <unordered_map>  // caches
#include <unordered_set>  // shader names already reported
#include <vector>         // the draw list

#include "engine/render/renderer.h"  // the contract

namespace engine {

class Material;
class Mesh;

// One draw the headless renderer made in the last frame.
struct DrawRecord {
  std::string shader;  // the shader actually used
  const Material* material = nullptr;
  const Mesh* mesh = nullptr;
  int instances = 0;
  bool transparent = false;
  bool skinned = false;
};

class HeadlessRenderer : public Renderer {
public:
  void Draw(const RenderFrame& frame) override;
  const RenderStats& Stats() const override { return stats_; }
  Picture ReadPixels() override { return {}; }

  const std::vector<DrawRecord>& DrawList() const { return draws_; }
  bool DrewSky() const { return drewSky_; }
  int FramesDrawn() const { return frames_; }
  // How many times mesh and texture data went to the "device" so far.
  int MeshUploads() const { return meshUploads_; }
  int TextureUploads() const { return textureUploads_; }
  std::size_t CachedMeshes() const { return meshes_.size(); }

private:
  struct CachedMesh {
    std::weak_ptr<const Mesh> mesh;
    std::uint64_t version = 0;
    bool valid = false;
  };
  struct CachedImage {
    std::weak_ptr<const OverlayImage> image;
    std::uint64_t version = 0;
  };
  // Uploads a changed mesh, checking its indices once per version; false when unusable.
  bool Prepare(const std::shared_ptr<const Mesh>& mesh);
  void PrepareImage(const std::shared_ptr<const OverlayImage>& image);
  void DropDead();
  bool DrawBatchOf(const DrawBatch& batch, bool transparent);

  RenderStats stats_;
  std::vector<DrawRecord> draws_;
  bool drewSky_ = false;
  int frames_ = 0;
  int meshUploads_ = 0;
  int textureUploads_ = 0;
  std::unordered_map<const Mesh*, CachedMesh> meshes_;
  std::unordered_map<const OverlayImage*, CachedImage> images_;
  std::unordered_set<std::string> reportedShaders_;
};

}  // namespace engine
