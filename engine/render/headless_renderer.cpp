/*
 * Walks a frame as a device backend would and records what it would upload and draw. Draw clears
 * the last frame's records, then sends each batch through DrawBatchOf, which prepares its mesh and
 * images before it is counted. Caches and upload counters outlive the frame, so unchanged data
 * counts once.
 */
#include "engine/render/headless_renderer.h"

#include "engine/core/log.h"             // refused meshes
#include "engine/render/material.h"      // shaders, textures
#include "engine/render/mesh.h"          // the data "uploaded"
#include "engine/render/render_checks.h" // the shared checks

namespace engine {

bool HeadlessRenderer::Prepare(const std::shared_ptr<const Mesh>& mesh) {
  CachedMesh& c = meshes_[mesh.get()];
  // The handle is compared as well as the address, because a new mesh may be allocated where a
  // dead one was. A faulty mesh answers from here too, so its fault is logged once per version.
  if (c.mesh.lock() == mesh && c.version == mesh->Version()) return c.valid;
  c.mesh = mesh;
  c.version = mesh->Version();
  const std::string fault = CheckMesh(*mesh);
  c.valid = fault.empty();
  if (c.valid) {
    ++meshUploads_;
  } else {
    Log::Error("render: mesh not drawn: " + fault);
  }
  return c.valid;
}

void HeadlessRenderer::PrepareImage(const std::shared_ptr<const OverlayImage>& image) {
  if (!image) return;
  CachedImage& c = images_[image.get()];
  if (c.image.lock() == image && c.version == image->version) return;
  c.image = image;
  c.version = image->version;
  ++textureUploads_;
}

void HeadlessRenderer::DropDead() {
  std::erase_if(meshes_, [](const auto& kv) { return kv.second.mesh.expired(); });
  std::erase_if(images_, [](const auto& kv) { return kv.second.image.expired(); });
}

bool HeadlessRenderer::DrawBatchOf(const DrawBatch& batch, bool transparent) {
  if (!batch.mesh || !batch.material || batch.instances.empty()) return false;
  if (!Prepare(batch.mesh) || !SubMeshFits(*batch.mesh, batch.subMesh)) return false;
  for (const auto& [name, texture] : batch.material->Textures())
    if (texture) PrepareImage(texture->Image());
  DrawRecord r;
  r.shader = ChooseShader(*batch.material, reportedShaders_);
  r.material = batch.material.get();
  r.mesh = batch.mesh.get();
  r.instances = static_cast<int>(batch.instances.size());
  r.transparent = transparent;
  r.skinned = !batch.joints.empty();
  draws_.push_back(r);
  ++stats_.drawCalls;
  stats_.instances += r.instances;
  // 36 indices drawn with 10 instances count as 12 * 10 = 120 triangles.
  stats_.triangles += static_cast<int>(batch.mesh->GetSubMesh(batch.subMesh).indexCount / 3) * r.instances;
  return true;
}

void HeadlessRenderer::Draw(const RenderFrame& frame) {
  ++frames_;
  DropDead();
  stats_ = RenderStats();
  draws_.clear();
  drewSky_ = false;
  if (frame.hasCamera) {
    if (frame.settings.skybox) {
      // The chosen name is dropped, since the sky gets no DrawRecord.
      ChooseShader(*frame.settings.skybox, reportedShaders_);
      drewSky_ = true;
      ++stats_.drawCalls;
    }
    for (const DrawBatch& b : frame.opaque) DrawBatchOf(b, false);
    for (const DrawBatch& b : frame.transparent) DrawBatchOf(b, true);
  }
  if (frame.overlay) {
    for (const OverlayQuad& q : frame.overlay->quads) PrepareImage(q.image);
    // The end is exclusive: a run from 2 to 5 is one draw call and 3 quads.
    ForEachOverlayRun(*frame.overlay, [&](std::size_t first, std::size_t end) {
      ++stats_.drawCalls;
      stats_.overlayQuads += static_cast<int>(end - first);
    });
  }
}

}  // namespace engine
