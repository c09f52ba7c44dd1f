// ZintraExpand: the behaviours of class T below a node, without the node's own.
#pragma once

#include <vector>  // result

#include "engine/scene/node.h"  // depth-first behaviour search

namespace Expand {

class ZintraExpand {
public:
  // Collects T on `tra` and its shown descendants, depth-first with the node's own first, and
  // drops the first one found. The node must carry a T itself (otherwise the first
  // descendant's is the one left out).
  template <class T>
  static std::vector<T*> GetComponentsInChildrenWithoutSelf(const engine::Node& tra) {
    std::vector<T*> all = tra.GetBehavioursInChildren<T>();
    if (!all.empty()) all.erase(all.begin());
    return all;
  }
};

}  // namespace Expand
