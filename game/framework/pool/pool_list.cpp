/*
 * Routes spawns to the pool belonging to the template, making that pool on first use, and offers
 * returned copies to the pools until their owner takes them.
 */
#include "game/framework/pool/pool_list.h"

namespace Vantro::Pool {

Pool& PoolList::PoolOf(const engine::Template& prefab) {
  for (auto& [t, pool] : poolDictionary)
    if (t == &prefab) return *pool;
  // The pool lives behind a shared_ptr, so the returned reference stays valid when poolDictionary
  // reallocates.
  poolDictionary.emplace_back(&prefab, std::make_shared<Pool>(50, true));
  return *poolDictionary.back().second;
}

engine::Node* PoolList::Spawn(const engine::Template& prefab) {
  return PoolOf(prefab).Spawn(prefab, DefaultParent(), nullptr);
}

engine::Node* PoolList::Spawn(const engine::Template& prefab, const glm::vec3& point) {
  engine::Node* copy = Spawn(prefab);
  // The inner spawn zeroes the local position, so the point must be set afterwards.
  if (copy) copy->SetPosition(point);
  return copy;
}

engine::Node* PoolList::Spawn(const engine::Template& prefab, engine::Node* parent) {
  return PoolOf(prefab).Spawn(prefab, parent, nullptr);
}

void PoolList::Despawn(engine::Node* obj) {
  for (auto& [t, pool] : poolDictionary)
    if (pool->ContainPrefab(obj)) pool->Despawn(obj);
}

void PoolList::DespawnAll() {
  for (auto& [t, pool] : poolDictionary) pool->DespawnAll();
}

}  // namespace Vantro::Pool
