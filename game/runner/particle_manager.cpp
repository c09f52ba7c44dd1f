/*
 * Shows pickup bursts by taking a copy from one shared pool and moving it to the given position.
 * Init must run first, as it makes the pool that both spawn calls use.
 */
#include "game/runner/particle_manager.h"

#include "engine/scene/node.h"                     // the copy's pose
#include "game/framework/pool/pool_list.h"         // spawning
#include "game/framework/pool/pool_manager.h"      // the pool list
#include "game/runner/particle_setting.h"          // burst templates

namespace {
void Spawn(Vantro::Pool::PoolList* pool, const engine::Template* effect, const glm::vec3& position) {
  // A pool not yet made or a template left unset means no burst, and the pickup carries on.
  if (!pool || !effect) return;
  if (engine::Node* copy = pool->Spawn(*effect)) copy->SetPosition(position);
}
}  // namespace

void ParticleManager::Init() { _particlePool = Vantro::Pool::PoolManager::ins()->CreatePool(std::string("particlePool")); }

void ParticleManager::SpawnCubeEffect(const glm::vec3& position) {
  Spawn(_particlePool.get(), ParticleSetting::ins()->cubeEffect.get(), position);
}

void ParticleManager::SpawnDiamondEffect(const glm::vec3& position) {
  Spawn(_particlePool.get(), ParticleSetting::ins()->diamondEffect.get(), position);
}
