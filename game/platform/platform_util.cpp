/*
 * Keeps one device bridge in the current runtime's slots, made when first asked for.
 */
#include "game/platform/platform_util.h"

#include <utility>  // std::move

#include "engine/app/runtime.h"  // the current runtime's slots

namespace {
struct PlatformHeld {
  std::unique_ptr<PlatformUtil> instance;
};
}  // namespace

std::unique_ptr<PlatformUtil>& PlatformUtil::s_instance() {
  return engine::Runtime::Current().Slots().Get<PlatformHeld>().instance;
}

PlatformUtil* PlatformUtil::getInstance() {
  auto& slot = s_instance();
  // A variant placed earlier by Use is kept.
  if (!slot) slot = MakePlatformForBuild();
  return slot.get();
}

// Destroys the previous variant, so pointers from getInstance dangle.
void PlatformUtil::Use(std::unique_ptr<PlatformUtil> variant) { s_instance() = std::move(variant); }
