/*
 * Runs a burst as a small state machine: OnEnable only marks it pending, and whichever of OnFrame
 * or CollectDraws comes first calls Start, which clears the mark and fills the particle list.
 * Later frames move and age that list, and each draw rebuilds the quads from it for the current
 * eye position. Once the list runs empty, the node is hidden.
 */
#include "engine/render/particle_burst.h"

#include <algorithm>  // max, clamp
#include <cmath>      // sin, cos, sqrt

#include <glm/geometric.hpp>  // cross, normalize

#include "engine/scene/node.h"   // the node to hide
#include "engine/scene/scene.h"  // frame time

namespace engine {

void ParticleBurst::OnEnable() {
  pending_ = true;
  particles_.clear();
}

void ParticleBurst::Start(const glm::vec3& origin) {
  pending_ = false;
  origin_ = origin;
  particles_.clear();
  for (int i = 0; i < std::max(count, 0); ++i) {
    // A direction on the upper part of the sphere, so the burst rises before it falls.
    const float z = 0.2f + 0.8f * random_.Value01();
    const float a = 6.2831853f * random_.Value01();
    // The horizontal part that keeps dir at length 1: a draw of 0.5 gives z = 0.6 and r = 0.8. The
    // max stops rounding from putting a negative under the root.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const glm::vec3 dir(r * std::cos(a), z, r * std::sin(a));
    particles_.push_back({origin, dir * speed * (0.6f + 0.4f * random_.Value01()), 0.0f});
  }
}

void ParticleBurst::OnFrame() {
  if (pending_) {
    Start(GetNode()->Position());
    // Skips the step, so new particles are not aged by a frame that began before them.
    return;
  }
  if (particles_.empty()) return;
  const float dt = GetScene().Clock().deltaTime;
  for (Particle& p : particles_) {
    p.position += p.velocity * dt;
    p.velocity += gravity * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
  if (particles_.empty()) GetNode()->SetShown(false);  // played once: hand the node back
}

void ParticleBurst::CollectDraws(DrawCollector& out, const glm::mat4& world) {
  if (pending_) Start(glm::vec3(world[3]));
  quads_->vertices.clear();
  quads_->indices.clear();
  if (particles_.empty() || !material) return;
  const glm::vec3 eye = out.EyePosition();
  for (const Particle& p : particles_) {
    glm::vec3 toEye = eye - p.position;
    if (glm::length(toEye) < 1e-5f) toEye = glm::vec3(0, 0, -1);
    toEye = glm::normalize(toEye);
    glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), toEye);
    // Seen from straight above or below, toEye is parallel to the y axis and the cross product
    // vanishes; normalising it would give NaN corners.
    if (glm::length(right) < 1e-5f) right = glm::vec3(1, 0, 0);
    right = glm::normalize(right) * (size * 0.5f);
    const glm::vec3 up = glm::normalize(glm::cross(toEye, right)) * (size * 0.5f);
    const float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    const glm::vec4 colour = startColour.Vec4() + (endColour.Vec4() - startColour.Vec4()) * t;
    const auto base = static_cast<std::uint32_t>(quads_->vertices.size());
    quads_->vertices.push_back({p.position - right - up, toEye, {0, 1}, colour});
    quads_->vertices.push_back({p.position + right - up, toEye, {1, 1}, colour});
    quads_->vertices.push_back({p.position + right + up, toEye, {1, 0}, colour});
    quads_->vertices.push_back({p.position - right + up, toEye, {0, 0}, colour});
    quads_->indices.insert(quads_->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // Bumps the version, without which a backend would keep the previous frame's quads.
  quads_->Changed();
  DrawItem item;
  item.mesh = quads_.get();
  item.material = material.get();
  item.cullable = false;  // world-space quads built this frame
  out.Add(item);
}

}  // namespace engine
