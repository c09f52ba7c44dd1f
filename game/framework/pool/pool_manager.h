// PoolManager: makes pool lists, each with a node of its own ("<name>_Pool") under a parent.
#pragma once

#include <memory>    // pool lists
#include <optional>  // an absent name
#include <string>    // names

#include "game/framework/pool/pool_list.h"            // pool lists
#include "game/framework/singleton/mono_singleton.h"  // single instance

namespace Vantro::Pool {

class PoolManager : public Vantro::Singleton::MonoSingleton<PoolManager> {
public:
  // A list whose copies go under a new "<name>_Pool" node below this manager's node.
  std::shared_ptr<PoolList> CreatePool(const std::optional<std::string>& name);
  // With no name at all, no node is made and copies go directly under `parent`.
  std::shared_ptr<PoolList> CreatePool(engine::Node* parent, const std::optional<std::string>& name);
};

}  // namespace Vantro::Pool
