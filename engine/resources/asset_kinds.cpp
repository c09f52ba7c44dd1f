/*
 * Keeps one process-wide table from C++ class to asset kind; adding a class again replaces its
 * entry, and looking up an unregistered one gives null.
 */
#include "engine/resources/asset_kinds.h"

namespace engine {

AssetKinds& AssetKinds::Main() {
  static AssetKinds kinds;
  return kinds;
}

void AssetKinds::Add(AssetKind kind) {
  const std::type_index type = kind.type;
  kinds_.insert_or_assign(type, std::move(kind));
}

const AssetKind* AssetKinds::Find(std::type_index type) const {
  auto it = kinds_.find(type);
  return it == kinds_.end() ? nullptr : &it->second;
}

}  // namespace engine
