/*
 * Turns a scene into one RenderFrame per step and hands it to the backend. The walk collects draw
 * items and picks a camera. The items are then culled, split by blend mode, sorted by distance and
 * folded into batches. The item lists, batch index and frame are members that each build clears
 * and refills, so the frame reference handed out shows new contents after the next build. Overlay
 * sources run after the 3D part is built, and the backend draws last.
 */
#include "engine/render/scene_renderer.h"

#include <algorithm>   // stable_sort, remove
#include <cmath>       // sqrt
#include <functional>  // hash

#include "engine/render/camera.h"        // the point of view
#include "engine/render/frustum.h"       // view culling
#include "engine/render/material.h"      // blend modes
#include "engine/render/mesh.h"          // bounds
#include "engine/scene/node.h"           // the walk
#include "engine/scene/scene.h"          // roots

namespace engine {
namespace {
// The basis column lengths are the axis scales; comparing squares needs only one root. Scales of
// 1, 3 and 2 give 3, so a bounding radius of 0.5 grows to 1.5 and still encloses the stretched
// mesh.
float MaxAxisScale(const glm::mat4& m) {
  const float x = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
  const float y = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
  const float z = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
  return std::sqrt(std::max(x, std::max(y, z)));
}

template <class T>
std::shared_ptr<const T> Share(const T* p) {
  // Gives null when no shared_ptr owns the object, so callers must test the result before building
  // a batch.
  return std::static_pointer_cast<const T>(p->weak_from_this().lock());
}
}  // namespace

std::size_t SceneRenderer::BatchKeyHash::operator()(const BatchKey& k) const {
  const std::size_t a = std::hash<const void*>()(k.material);
  const std::size_t b = std::hash<const void*>()(k.mesh);
  // The multiplier keeps a swapped mesh and material from cancelling out in the xor. Collisions
  // cost only time, since BatchKey equality decides.
  return a ^ (b * 0x9e3779b97f4a7c15ull) ^ (static_cast<std::size_t>(k.subMesh) << 1) ^ (k.backdrop ? 1u : 0u);
}

void SceneRenderer::AddOverlaySource(OverlaySource* source) {
  // Null and repeated sources are ignored. The pointers are not owned, and sources build in the
  // order they were added.
  if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void SceneRenderer::RemoveOverlaySource(OverlaySource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void SceneRenderer::Step(Runtime& runtime, float /*dt*/) {
  BuildFrame(runtime.GetScene(), runtime.GetDisplay(), runtime.GetRenderSettings());
  overlay_.Clear();
  // Iterates over a copy, so a source may add or remove sources while it builds.
  for (OverlaySource* s : std::vector<OverlaySource*>(sources_)) s->BuildOverlay(runtime.GetDisplay(), overlay_);
  // Set after BuildFrame, which resets this pointer to null.
  frame_.overlay = &overlay_;
  backend_.Draw(frame_);
}

void SceneRenderer::Add(const DrawItem& item) { items_.push_back(item); }

void SceneRenderer::Walk(Node& node) {
  // Returning here leaves out the whole subtree, not just this node.
  if (node.IsDestroyed() || !node.ShownSelf()) return;
  const glm::mat4 world = node.LocalToWorld();
  for (const auto& b : node.Behaviours()) {
    if (!b || b->IsDestroyed() || !b->Enabled()) continue;
    if (auto* d = dynamic_cast<Drawable*>(b.get())) {
      d->CollectDraws(*this, world);
    } else if (auto* c = dynamic_cast<Camera*>(b.get())) {
      // The first main camera wins; a camera not marked main serves only when there is none.
      if (!camera_ || (c->isMain && !camera_->isMain)) {
        camera_ = c;
        cameraWorld_ = world;
      }
    }
  }
  for (const auto& child : node.Children()) Walk(*child);
}

const RenderFrame& SceneRenderer::BuildFrame(Scene& scene, const Display& display, const RenderSettings& settings) {
  frame_.opaque.clear();
  frame_.transparent.clear();
  frame_.overlay = nullptr;
  frame_.settings = settings;
  frame_.framebufferSize = glm::ivec2(display.framebufferSize);
  items_.clear();
  transparent_.clear();
  opaque_.clear();
  batchIndex_.clear();
  cull_ = CullStats();
  camera_ = nullptr;

  scene.ApplyPendingRotations();  // one pass before the walk reads every node's world pose
  for (Node* root : scene.Roots()) Walk(*root);
  cull_.items = static_cast<int>(items_.size());

  frame_.hasCamera = camera_ != nullptr;
  // Without a camera both batch lists stay empty, while the view, projection and clear colour keep
  // their earlier values.
  if (!camera_) return frame_;
  const float aspect = display.framebufferSize.y > 0 ? display.framebufferSize.x / display.framebufferSize.y : 1.0f;
  frame_.clearColour = camera_->clearColour;
  frame_.view = Camera::ViewFromWorld(cameraWorld_);
  frame_.projection = camera_->Projection(aspect);
  frame_.cameraPosition = glm::vec3(cameraWorld_[3]);
  // Assigned after the walk, so drawables that asked for EyePosition during it got the previous
  // build's eye.
  eye_ = frame_.cameraPosition;
  const Frustum frustum(frame_.projection * frame_.view);
  const float fogLimit = settings.fog.OpaqueDistance();

  for (const DrawItem& item : items_) {
    const glm::vec3 centre = glm::vec3(item.world * glm::vec4(item.mesh->BoundsCentre(), 1.0f));
    if (item.cullable) {
      const float radius = item.mesh->BoundsRadius() * MaxAxisScale(item.world);
      if (!frustum.MayContain(centre, radius)) {
        ++cull_.culledByView;
        continue;
      }
      // Measures to the near side of the bounding sphere. With a limit of 300, a centre at 310
      // stays with radius 15 (295) and goes with radius 5 (305).
      if (glm::length(centre - frame_.cameraPosition) - radius > fogLimit) {
        ++cull_.culledByFog;
        continue;
      }
    }
    (item.material->IsTransparent() ? transparent_ : opaque_).push_back({item, centre});
  }

  // Opaque: nearest first, the backdrop after the rest, so the depth test turns away the
  // fragments that nearer things hide before they are shaded (most of a frame's work on a
  // software renderer). A batch takes the place of its nearest item, its instances in order.
  const glm::vec3 eye = frame_.cameraPosition;
  std::stable_sort(opaque_.begin(), opaque_.end(), [&](const Pending& a, const Pending& b) {
    // When just one of the two is a backdrop, a comes first exactly if b is the backdrop.
    if (a.item.backdrop != b.item.backdrop) return b.item.backdrop;
    const glm::vec3 da = a.centre - eye, db = b.centre - eye;
    return glm::dot(da, da) < glm::dot(db, db);
  });
  for (const Pending& p : opaque_) Place(p.item);

  // Transparent: farthest first; neighbours with the same material and mesh share a draw.
  std::stable_sort(transparent_.begin(), transparent_.end(), [&](const Pending& a, const Pending& b) {
    const glm::vec3 da = a.centre - eye, db = b.centre - eye;
    return glm::dot(da, da) > glm::dot(db, db);
  });
  for (const Pending& p : transparent_) {
    DrawBatch* last = frame_.transparent.empty() ? nullptr : &frame_.transparent.back();
    // Only the last batch is a candidate, because joining an earlier one would break the
    // back-to-front order: A, A, B, A makes three draws.
    if (last && !p.item.joints && last->joints.empty() && last->material.get() == p.item.material &&
        last->mesh.get() == p.item.mesh && last->subMesh == p.item.subMesh) {
      last->instances.push_back(p.item.world);
      continue;
    }
    DrawBatch b;
    b.mesh = Share(p.item.mesh);
    b.material = Share(p.item.material);
    if (!b.mesh || !b.material) continue;
    b.subMesh = p.item.subMesh;
    b.instances.push_back(p.item.world);
    if (p.item.joints) b.joints = *p.item.joints;
    frame_.transparent.push_back(std::move(b));
  }
  return frame_;
}

void SceneRenderer::Place(const DrawItem& item) {
  if (item.joints) {  // skinned: its own draw
    DrawBatch b;
    b.mesh = Share(item.mesh);
    b.material = Share(item.material);
    if (!b.mesh || !b.material) return;
    b.subMesh = item.subMesh;
    b.instances.push_back(item.world);
    b.joints = *item.joints;
    frame_.opaque.push_back(std::move(b));
    return;
  }
  // The backdrop flag is part of the key, so a backdrop item never joins a nearer batch of the
  // same mesh and material.
  const BatchKey key{item.material, item.mesh, item.subMesh, item.backdrop};
  // Stores the index the new batch is about to get. It stays valid because the list only grows
  // during placement.
  auto [it, fresh] = batchIndex_.try_emplace(key, frame_.opaque.size());
  if (fresh) {
    DrawBatch b;
    b.mesh = Share(item.mesh);
    b.material = Share(item.material);
    if (!b.mesh || !b.material) {
      // Without this, the key would keep an index whose batch was never added.
      batchIndex_.erase(it);
      return;
    }
    b.subMesh = item.subMesh;
    frame_.opaque.push_back(std::move(b));
  }
  frame_.opaque[it->second].instances.push_back(item.world);
}

}  // namespace engine
