/*
 * Hands out copies of a template by moving handles between two queues, one for copies in use and
 * one for hidden copies awaiting reuse. Spawn first drops dead fronts, then reclaims the oldest
 * copy if it has hidden itself, then reuses a waiting copy, and only then instantiates. Returned
 * copies pass through GiveBack, which hides them and queues them.
 */
#include "game/framework/pool/pool.h"

#include <algorithm>  // find_if, remove_if

#include "engine/app/runtime.h"               // making copies
#include "engine/core/log.h"                  // pool errors
#include "engine/resources/resource_store.h"  // Instantiate

namespace Vantro::Pool {
namespace {
auto Holding(const engine::Node* obj) {
  return [obj](const engine::Ref<engine::Node>& r) { return r.Is(obj); };
}
}  // namespace

void Pool::PruneFronts() {
  while (!_spawnList.empty() && !_spawnList.front().IsAlive()) _spawnList.pop_front();
  while (!_despawnList.empty() && !_despawnList.front().IsAlive()) _despawnList.pop_front();
}

void Pool::PruneAll() {
  auto dead = [](const engine::Ref<engine::Node>& r) { return !r.IsAlive(); };
  _spawnList.erase(std::remove_if(_spawnList.begin(), _spawnList.end(), dead), _spawnList.end());
  _despawnList.erase(std::remove_if(_despawnList.begin(), _despawnList.end(), dead), _despawnList.end());
}

engine::Node* Pool::Spawn(const engine::Template& prefab, const std::function<void()>& OnSpawn) {
  PruneFronts();
  // Reclaim: only the oldest copy handed out is looked at.
  if (!_spawnList.empty() && !_spawnList.front()->ShownSelf()) {
    // The handle is copied out first because pop_front destroys the element that front refers to.
    engine::Ref<engine::Node> oldest = _spawnList.front();
    _spawnList.pop_front();
    GiveBack(oldest);
    PruneFronts();
  }

  engine::Node* copy = nullptr;
  if (!_despawnList.empty()) {
    // PruneFronts has already dropped dead handles from this front, so Get yields a live node.
    copy = _despawnList.front().Get();
    _despawnList.pop_front();
    copy->SetShown(true);
    _spawnList.emplace_back(copy);
  } else {
    // Kept as a lambda because the sizes must be counted again after PruneAll. The waiting list is
    // empty on this branch, so the copies handed out decide the result.
    auto full = [&] { return static_cast<int64_t>(_spawnList.size() + _despawnList.size()) >= _count; };
    // A pool that cannot grow refuses only when its live copies fill it.
    if (full() && !_isSelfAdd) PruneAll();
    if (full()) {
      if (!_isSelfAdd) {
        engine::Log::Error("This Pool is Full");
        return nullptr;
      }
      // Growth is one copy at a time: with a count of 50 and 50 copies out, the next spawn raises
      // it to 51.
      ++_count;
    }
    copy = engine::Runtime::Current().Resources().Instantiate(prefab);
    if (!copy) return nullptr;  // the store has logged why
    _spawnList.emplace_back(copy);
  }
  if (OnSpawn) OnSpawn();
  return copy;
}

engine::Node* Pool::Spawn(const engine::Template& prefab, engine::Node* parent, const std::function<void()>& OnSpawn) {
  engine::Node* copy = Spawn(prefab, OnSpawn);
  if (!copy) return nullptr;
  // OnSpawn has already run inside the inner Spawn, so the callback sees the copy before it is
  // moved under this parent.
  copy->SetParent(parent, true);
  copy->SetLocalPosition(glm::vec3(0.0f));
  return copy;
}

void Pool::Despawn(engine::Node* obj) {
  auto it = std::find_if(_spawnList.begin(), _spawnList.end(), Holding(obj));
  if (it == _spawnList.end()) return;
  engine::Ref<engine::Node> ref = *it;
  _spawnList.erase(it);
  GiveBack(ref);
}

void Pool::DespawnAll() {
  while (!_spawnList.empty()) {
    // Taking from the back reverses the order: with A, B and C handed out, the queue gains C, B,
    // A, and C is reused first.
    engine::Ref<engine::Node> ref = _spawnList.back();
    _spawnList.pop_back();
    GiveBack(ref);
  }
}

void Pool::GiveBack(const engine::Ref<engine::Node>& copy) {
  // A destroyed copy is not queued; the caller has already taken it off the spawn list, so it is
  // simply forgotten.
  if (engine::Node* n = copy.Get()) {
    n->SetShown(false);
    _despawnList.push_back(copy);
  }
}

bool Pool::ContainPrefab(const engine::Node* obj) const {
  return obj && std::any_of(_spawnList.begin(), _spawnList.end(), Holding(obj));
}

void Pool::LogMissingBehaviour() { engine::Log::Error("This GameObject Don't Have"); }

}  // namespace Vantro::Pool
