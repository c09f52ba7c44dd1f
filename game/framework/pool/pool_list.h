// PoolList: one pool per template (capacity 50, growing, so it never refuses a spawn), and a
// default parent for the copies. Made free-standing by PoolManager::CreatePool; no frame work.
#pragma once

#include <memory>   // pools
#include <utility>  // pairs
#include <vector>   // the template -> pool map, in creation order

#include <glm/glm.hpp>  // spawn points

#include "engine/core/object.h"         // Ref to the parent
#include "engine/resources/template.h"  // templates
#include "engine/scene/behaviour.h"     // base
#include "game/framework/pool/pool.h"   // pools

namespace Vantro::Pool {

class PoolList : public engine::Behaviour {
public:
  engine::Node* DefaultParent() const { return defaultParent_.Get(); }
  void set_DefaultParent(engine::Node* parent) { defaultParent_ = engine::Ref<engine::Node>(parent); }

  engine::Node* Spawn(const engine::Template& prefab);
  engine::Node* Spawn(const engine::Template& prefab, const glm::vec3& point);
  engine::Node* Spawn(const engine::Template& prefab, engine::Node* parent);
  template <class T>
  T* Spawn(const engine::Template& prefab) {
    engine::Node* copy = Spawn(prefab);
    return copy ? copy->GetBehaviour<T>() : nullptr;
  }

  // Gives obj back to the pool that handed it out; anything else is left alone.
  void Despawn(engine::Node* obj);
  void DespawnAll();

  // Templates are compared by identity.
  std::vector<std::pair<const engine::Template*, std::shared_ptr<Pool>>> poolDictionary;

private:
  Pool& PoolOf(const engine::Template& prefab);
  engine::Ref<engine::Node> defaultParent_;
};

}  // namespace Vantro::Pool
