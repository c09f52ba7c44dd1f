// Particle burst: a one-shot effect on a template — when its node is shown it throws `count`
// particles out from where the node stands, lets them fly and fade for `lifetime` seconds of
// frame time, and then hides its own node (so a pool can hand the copy out again).
//
// Does: take the starting point at the first moment after being shown that the burst is
// stepped or drawn — so a copy shown and then placed in the same frame bursts where it was
// placed; give each particle a direction from a seeded generator (repeatable runs), a speed
// `speed`, gravity, a size `size` and a colour going from `startColour` to `endColour`; draw
// them as squares facing the camera with the shared material, in world space, so moving the
// node afterwards does not drag the particles along. Does not: loop, emit over time or collide.
#pragma once

#include <cstdint>  // seeds
#include <memory>   // the mesh and the material
#include <vector>   // particles

#include <glm/vec3.hpp>  // positions, velocities

#include "engine/core/colour.h"      // fade colours
#include "engine/core/random.h"      // directions
#include "engine/render/drawable.h"  // what the scene renderer asks for
#include "engine/render/material.h"  // the shared material
#include "engine/render/mesh.h"      // the quads
#include "engine/scene/behaviour.h"  // bursts live on nodes

namespace engine {

class ParticleBurst : public Behaviour, public Drawable {
public:
  int count = 16;
  float lifetime = 0.6f;  // seconds
  float speed = 3.0f;     // world units per second at the start
  float size = 0.25f;     // side of a particle's square
  glm::vec3 gravity{0.0f, -6.0f, 0.0f};
  Colour startColour{1, 1, 1, 1};
  Colour endColour{1, 1, 1, 0};
  std::shared_ptr<Material> material;

  // True from being shown until the last particle has faded.
  bool IsPlaying() const { return pending_ || !particles_.empty(); }
  const glm::vec3& Origin() const { return origin_; }
  std::size_t LiveParticles() const { return particles_.size(); }
  const std::shared_ptr<Mesh>& Quads() const { return quads_; }

  void CollectDraws(DrawCollector& out, const glm::mat4& world) override;

protected:
  void OnEnable() override;
  void OnFrame() override;

private:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
  };
  void Start(const glm::vec3& origin);

  bool pending_ = false;
  glm::vec3 origin_{0.0f};
  std::vector<Particle> particles_;
  Random random_{7u};
  std::shared_ptr<Mesh> quads_ = std::make_shared<Mesh>();
};

}  // namespace engine
