/*
 * Spawns the pickup and win bursts as copies from one pool, which Init creates and the spawn calls
 * share. A missing pool or template gives no burst rather than an error. The win burst is one
 * template spawned once per confetti entry, each copy recoloured and set a little apart.
 */
#include "game/runner/particle_manager.h"

#include "engine/render/particle_burst.h"           // the confetti's colours
#include "engine/scene/node.h"                     // the copy's pose
#include "game/framework/pool/pool_list.h"         // spawning
#include "game/framework/pool/pool_manager.h"      // the pool list
#include "game/runner/particle_setting.h"          // burst templates

namespace {
engine::Node* Spawn(Vantro::Pool::PoolList* pool, const engine::Template* effect, const glm::vec3& position) {
  if (!pool || !effect) return nullptr;
  engine::Node* copy = pool->Spawn(*effect);
  if (copy) copy->SetPosition(position);
  return copy;
}

// The confetti's colours, each thrown from a little apart from the others.
struct Confetti {
  engine::Colour colour;
  glm::vec3 offset;
};
const Confetti kConfetti[] = {
    {{1.0f, 0.82f, 0.23f, 1.0f}, {-0.5f, 0.0f, 0.0f}},
    {{1.0f, 0.4f, 0.75f, 1.0f}, {0.5f, 0.1f, 0.0f}},
    {{0.45f, 0.95f, 1.0f, 1.0f}, {0.0f, 0.3f, 0.3f}},
    {{0.5f, 1.0f, 0.69f, 1.0f}, {0.0f, -0.2f, -0.3f}},
};
}  // namespace

void ParticleManager::Init() { _particlePool = Vantro::Pool::PoolManager::ins()->CreatePool(std::string("particlePool")); }

void ParticleManager::SpawnCubeEffect(const glm::vec3& position) {
  Spawn(_particlePool.get(), ParticleSetting::ins()->cubeEffect.get(), position);
}

void ParticleManager::SpawnDiamondEffect(const glm::vec3& position) {
  Spawn(_particlePool.get(), ParticleSetting::ins()->diamondEffect.get(), position);
}

void ParticleManager::SpawnWinEffect(const glm::vec3& position) {
  for (const Confetti& c : kConfetti) {
    // With position (0, 1.4, 0.4), the first entry's copy goes to (-0.5, 1.4, 0.4).
    engine::Node* copy = Spawn(_particlePool.get(), ParticleSetting::ins()->winEffect.get(), position + c.offset);
    if (!copy) continue;
    if (auto* burst = copy->GetBehaviour<engine::ParticleBurst>()) {
      // Both colours are set on the copy at each spawn, so the template's own don't show. The end
      // colour differs only in its zero alpha: the burst fades without changing hue.
      burst->startColour = c.colour;
      burst->endColour = {c.colour.r, c.colour.g, c.colour.b, 0.0f};
    }
  }
}
