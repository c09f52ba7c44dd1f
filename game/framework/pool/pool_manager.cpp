/*
 * Builds a PoolList and chooses the parent its copies will go under, either the given node or a
 * new one named after the pool.
 */
#include "game/framework/pool/pool_manager.h"

#include "engine/scene/scene.h"  // the pool node

namespace Vantro::Pool {

std::shared_ptr<PoolList> PoolManager::CreatePool(const std::optional<std::string>& name) {
  return CreatePool(GetNode(), name);
}

std::shared_ptr<PoolList> PoolManager::CreatePool(engine::Node* parent, const std::optional<std::string>& name) {
  auto list = std::make_shared<PoolList>();
  list->set_DefaultParent(parent);
  if (!name) return list;
  engine::Node* node = GetScene().CreateNode(*name + "_Pool");
  node->SetParent(parent, true);
  list->set_DefaultParent(node);
  // SetParent keeps the world pose, so these resets are what line the node up with its parent.
  node->SetLocalPosition(glm::vec3(0.0f));
  node->SetLocalEulerAngles(glm::vec3(0.0f));
  node->SetLocalScale(glm::vec3(1.0f));
  return list;
}

}  // namespace Vantro::Pool
