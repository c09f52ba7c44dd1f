// ParticleManager: shows a burst where a pickup was, and the win's confetti (copies of one burst
// in several colours round a point), from a pool of reusable copies of the burst templates; a
// copy is reused once it has hidden itself after playing.
#pragma once

#include <memory>  // the pool list

#include <glm/vec3.hpp>  // positions

#include "game/framework/singleton/mono_singleton.h"  // single instance

namespace Vantro::Pool {
class PoolList;
}

class ParticleManager : public Vantro::Singleton::MonoSingleton<ParticleManager> {
public:
  std::shared_ptr<Vantro::Pool::PoolList> _particlePool;

  void Init();
  void SpawnCubeEffect(const glm::vec3& position);
  void SpawnDiamondEffect(const glm::vec3& position);
  // The confetti of a win, round `position`.
  void SpawnWinEffect(const glm::vec3& position);
};
