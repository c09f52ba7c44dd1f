/*
 * Finds a state's index by comparing names in list order, the first match winning.
 */
#include "engine/anim/anim_controller_asset.h"

namespace engine {

int AnimLayer::FindState(const std::string& stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
