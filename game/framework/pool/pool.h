// Pool: reusable copies of one template. A copy given back is hidden and reused before any new
// one is made (earliest given back first); the oldest copy handed out is taken back on its own
// once it has hidden itself (checked once per spawn). A copy the scene destroyed is forgotten
// when it reaches the front of its list, so a spawn does constant work however many copies
// are out; a pool that cannot grow also forgets every destroyed copy before it refuses a
// spawn as full. The pool never destroys a copy; the scene owns them.
#pragma once

#include <cstdint>     // capacity
#include <deque>       // the two lists, taken from the front
#include <functional>  // spawn callbacks
#include <string>      // Tag

#include "engine/core/object.h"         // Ref handles to copies
#include "engine/resources/template.h"  // what copies are made from
#include "engine/scene/node.h"          // copies

namespace Vantro::Pool {

class Pool {
public:
  Pool(int32_t poolCount, bool isSelfAdd) : _count(poolCount), _isSelfAdd(isSelfAdd) {}

  // The copy handed out, or null when the pool is full ("This Pool is Full" is logged).
  engine::Node* Spawn(const engine::Template& prefab, const std::function<void()>& OnSpawn = nullptr);
  // As above, then placed under `parent` keeping its world pose, with its local position zeroed.
  engine::Node* Spawn(const engine::Template& prefab, engine::Node* parent, const std::function<void()>& OnSpawn);
  // The copy's behaviour of class T; null (with "This GameObject Don't Have") when it has none.
  template <class T>
  T* Spawn(const engine::Template& prefab) {
    engine::Node* copy = Spawn(prefab);
    if (!copy) return nullptr;
    T* t = copy->GetBehaviour<T>();
    if (!t) LogMissingBehaviour();
    return t;
  }

  void Despawn(engine::Node* obj);
  void DespawnAll();
  // True when obj is a copy this pool has handed out and not yet taken back.
  bool ContainPrefab(const engine::Node* obj) const;

  int32_t Count() const { return _count; }
  // Copies handed out and copies waiting for reuse; destroyed copies not yet forgotten count.
  std::size_t SpawnedCount() const { return _spawnList.size(); }
  std::size_t WaitingCount() const { return _despawnList.size(); }

  std::string Tag;

private:
  static void LogMissingBehaviour();
  void PruneFronts();  // forgets destroyed copies at the front of both lists
  void PruneAll();     // forgets every destroyed copy (only before refusing a spawn)
  void GiveBack(const engine::Ref<engine::Node>& copy);  // hides it and queues it for reuse

  std::deque<engine::Ref<engine::Node>> _spawnList;
  std::deque<engine::Ref<engine::Node>> _despawnList;
  int32_t _count;
  bool _isSelfAdd;
};

}  // namespace Vantro::Pool
